#!/usr/bin/env python3
"""Writes the demo's plate replies from the market model: the plate ranking with its stocks, sub-plates and burst
reason of the plate-selection page (0), the ranking and limit-up ladders of the rotation pages (6 and 28), and a
plate's stocks on each day (a rotation click). Each day has its own strongest plates, so the pages show how the
money rotates. Run it again after a change (or every generator with tools/gen_demo.py):

    python3 tools/gen_rotation_demo.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from demo_model import NEWEST, REASONS, epoch  # noqa: E402
from gen_demo_fixtures import (M, VRN, VRN2, day_routes, remove_files, replace_routes, rng_for, write_reply,  # noqa: E402
                               vrn_stock_row, wan)

PREFIXES = ('rotation_', 'jx_', 'ssdpgg_')
LEADERS = ['龙一', '龙二', '龙三', '龙四', '龙五']
# A live page of a plate's stocks holds 60.
LIVE_PAGE = 60


def ranking_row(day, plate):
    p = M.plate_quote(day, plate)
    rng = rng_for(day, plate, 'rank')
    buy = p['amount'] * 0.22 + max(p['main_net'], 0)
    sell = buy - p['main_net']
    value = sum(M.quote(day, c).float_value for c in M.plate_members[plate])
    return [M.plate_ids[plate], plate, float(p['strength']), p['change'], round(rng.uniform(-0.3, 0.9), 2),
            wan(p['amount']), wan(p['main_net']), wan(buy), wan(sell), round(rng.uniform(0.8, 2.6), 2), wan(value),
            0, wan(p['main_net'] * 0.4)]


def plate_stocks(day, plate):
    qs = sorted((M.quote(day, c) for c in M.plate_members[plate]), key=lambda q: (-q.change, q.stock.code))
    return {'list': [vrn_stock_row(q, plate, LEADERS[i] if i < len(LEADERS) and q.change > 0 else '')
                     for i, q in enumerate(qs)]}


def sub_plates(day, plate):
    subs = REASONS.get(plate, ['龙头', '核心', '补涨'])
    rng = rng_for(day, plate, 'sub')
    pid = int(M.plate_ids[plate])
    return {'List': [[str(pid * 10 + i), sub, round(rng.uniform(300, 2600), 1)] for i, sub in enumerate(subs)]}


def burst_reason(day, plate):
    p = M.plate_quote(day, plate)
    lead = [M.quote(day, c) for c in M.plate_members[plate] if M.quote(day, c).limit_up]
    lead.sort(key=lambda q: (-q.boards, q.first_time))
    sub = REASONS.get(plate, ['资金回流'])[int(M.plate_ids[plate]) % len(REASONS.get(plate, ['资金回流']))]
    if lead:
        text = '%s方向走强，%s领涨（%s），%s受关注' % (plate, lead[0].stock.name, lead[0].board_text, sub)
    else:
        text = '%s板块%s%.2f%%，%s' % (plate, '上涨' if p['change'] >= 0 else '下跌', abs(p['change']), sub)
    return {'BoomReason': text, 'ZTNum': p['limit_ups']}


def ladders(day):
    groups = {}
    for q in M.limit_ups(day):
        groups.setdefault(M.plate_of(day, q.stock.code), []).append(q)
    plates = []
    for plate, qs in sorted(groups.items(), key=lambda g: (-len(g[1]), g[0])):
        plates.append({'ZSName': plate, 'num': len(qs), 'StockList': [
            [q.stock.code, q.stock.name, 0, 0, 0, 0, epoch(day, q.first_time), 0, 0, q.board_text] for q in qs]})
    return {'list': plates}


def main():
    remove_files(PREFIXES)
    write_reply('empty_list.json', {'list': []})
    routes = []
    order = {d: M.plates_by_strength(d) for d in M.days}
    # Page 0: every plate of the day by strength, in one page.
    day_routes(routes, VRN, {'a': 'RealRankingInfo', 'st': '60', 'Index': '0'}, 'Date', 'jx_ranking',
               lambda d: {'Count': len(order[d]), 'list': [ranking_row(d, p) for p in order[d]]})
    routes.append({'path': VRN, 'keys': {'a': 'RealRankingInfo', 'st': '60'}, 'file': 'demo/empty_list.json'})
    # Pages 6 and 28: the ten strongest plates and the limit-ups by plate of each day.
    day_routes(routes, VRN, {'a': 'RealRankingInfo', 'st': '10'}, 'Date', 'rotation_ranking',
               lambda d: {'list': [ranking_row(d, p)[:4] for p in order[d][:10]]})
    day_routes(routes, VRN, {'a': 'GetPlateInfo', 'c': 'HisLimitResumption'}, 'Date', 'rotation_ladder', ladders)
    routes.append({'path': VRN, 'keys': {'a': 'GetPlateInfo', 'c': 'DailyLimitResumption'},
                   'file': 'demo/rotation_ladder_%s.json' % NEWEST})
    for plate, pid, _ in M.plates:
        day_routes(routes, VRN, {'a': 'ZhiShuStockList_W8', 'PlateID': pid, 'Index': '0'}, 'Date',
                   'jx_stocks_%s' % pid, lambda d, p=plate: plate_stocks(d, p))
        routes.append({'path': VRN, 'keys': {'a': 'ZhiShuStockList_W8', 'PlateID': pid},
                       'file': 'demo/empty_list.json'})
        # The live list of a plate's stocks from the auction on, as the plate watch and page 0's counts and exports
        # ask for it: page by page, and the empty page after the last, as the service answers.
        live = plate_stocks(NEWEST, plate)['list']
        for n in range(0, max(1, len(live)), LIVE_PAGE):
            routes.append({'path': VRN, 'keys': {'a': 'ZhiShuStockList_W8', 'PlateID': pid, 'RStart': '0925',
                                                 'Ratio': '6', 'Index': str(n)},
                           'file': write_reply('ssdpgg_stocks_%s_%s_%d.json' % (pid, NEWEST, n // LIVE_PAGE),
                                               {'list': live[n:n + LIVE_PAGE]})})
        routes.append({'path': VRN, 'keys': {'a': 'ZhiShuStockList_W8', 'PlateID': pid, 'RStart': '0925',
                                             'Ratio': '6'}, 'file': 'demo/empty_list.json'})
        # The live list of a plate's stocks the limit-up auction page asks for.
        day_routes(routes, VRN, {'a': 'ZhiShuStockList_W8', 'PlateID': pid, 'st': '30'}, None,
                   'jx_stocks30_%s' % pid, lambda d, p=plate: plate_stocks(d, p))
        day_routes(routes, VRN, {'a': 'SonPlate_Info', 'PlateID': pid}, 'Date', 'jx_sub_%s' % pid,
                   lambda d, p=plate: sub_plates(d, p))
        day_routes(routes, VRN2, {'a': 'GetBaseFaceListZDEvnArtNew', 'StockID': pid}, None, 'jx_reason_%s' % pid,
                   lambda d, p=plate: burst_reason(d, p))
        # A past day's reason comes from the plate's list of days.
        routes.append({'path': VRN, 'keys': {'a': 'GetDayBaseFaceListZDEvnArt', 'StockID': pid},
                       'file': write_reply('jx_reasons_%s.json' % pid, {'List': [
                           dict(burst_reason(d, plate), Date=d) for d in M.days]})})
    # The routes to its empty list are its own too: a second run puts them in place of the first run's.
    replace_routes(PREFIXES + ('empty_list',), routes)


if __name__ == '__main__':
    main()
