#!/usr/bin/env python3
"""Writes the demo's sample replies of the plate-leader, concept-plate, real-time ranking and hot-money trader pages
(pages 7, 26, 13, 20 and 27), the demo's stock file, and their routes in the demo's demo-routes.json.

The replies are made here from the day's stocks and themes, not grown from test fixtures. Run it again after a
change; it replaces the routes it wrote before and leaves every other route as it is:

    python3 tools/gen_demo_traders.py
"""
import json
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from demo_model import NEWEST, TRADERS  # noqa: E402
from gen_demo_fixtures import M, OUT, ROOT, STOCKS, replace_routes, remove_files, route_adder, vrn_stock_row  # noqa: E402
from gen_rotation_demo import ranking_row  # noqa: E402

# Every file this script writes starts with one of these; its routes are the ones it replaces.
PREFIXES = ('leaders_', 'concepts_', 'realtime_', 'traders_', 'gudong_', 'search_')
VRN = '/w1/api/index.php'
# The second live quote host of the demo.
VRN2 = '/quote2/w1/api/index.php'
DAY = '2024-05-17'

GROUPS = [('章盟主', '浙江游资,风格凌厉,偏好大盘趋势股'), ('炒股养家', '上海游资,擅长情绪周期与龙头战法'),
          ('赵老哥', '知名游资,擅长连板接力'), ('方新侠', '福建游资,偏好趋势与题材核心'),
          ('作手新一', '擅长题材首板与分歧转一致'), ('陈小群', '新生代游资,偏好高标龙头'),
          ('小鳄鱼', '擅长低位首板与反包'), ('上塘路', '杭州游资,偏好中线趋势'),
          ('量化打板', '量化资金席位合集'), ('宁波桑田路', '宁波游资,擅长题材接力'),
          ('北京炒家', '北京游资,偏好人气龙头'), ('苏南帮', '苏州游资群体,偏好低位题材')]


def main():
    remove_files(PREFIXES)
    routes = []
    route = route_adder(routes)

    day = NEWEST
    # The stock file of the demo: name -> code.
    with open(os.path.join(ROOT, OUT, 'stock-data.json'), 'w', encoding='utf-8') as f:
        json.dump({name: code for code, name in STOCKS}, f, ensure_ascii=False, indent=0)

    # Page 7: the live plate ranking, then each plate's stock list with its leader first.
    # The live ranking in the shape the second quote host sends it; page 37 reads its figures too.
    ranking = [ranking_row(day, p) for p in M.plates_by_strength(day)]
    route(VRN2, {'a': 'RealRankingInfo', 'ZSType': '7', 'Index': '0'}, {'list': ranking}, 'leaders_ranking.json')
    route(VRN2, {'a': 'RealRankingInfo', 'ZSType': '7'}, {'list': []}, 'leaders_ranking_end.json')
    for plate, pid, members in M.plates:
        qs = sorted((M.quote(day, c) for c in members), key=lambda q: (-q.change, q.stock.code))[:4]
        rows = [vrn_stock_row(q, plate, ['龙一', '龙二', '龙三', ''][i]) for i, q in enumerate(qs)]
        route(VRN, {'a': 'ZhiShuStockList_W8', 'st': '1', 'PlateID': pid}, {'list': rows}, 'leaders_%s.json' % pid)

    # Pages 26 and 13: the plates of every stock (its concepts under ListJX, its industry under List).
    for code, name in STOCKS:
        s = M.stock(code)
        reply = {'List': [[M.plate_ids[p], p, M.plate_quote(day, p)['change']] for p in s.concepts[:2]],
                 'ListJX': [[M.plate_ids[p], p, M.plate_quote(day, p)['change']] for p in s.concepts]}
        route(VRN2, {'a': 'GetStockIDPlate', 'StockID': code}, reply, 'concepts_%s.json' % code)

    # The single-stock search: the stock's live figures and its order book.
    for code, name in STOCKS:
        q = M.quote(day, code)
        rng = random.Random('search' + code)
        route(VRN2, {'a': 'StockDPRealData', 'StockID': code},
              {'ZLJE': int(q.main_net), 'Turnover_rate': '%.2f' % q.turnover}, 'search_real_%s.json' % code)
        route(VRN, {'a': 'GetStockPanKou', 'StockID': code},
              {'name': name, 'JJZTM': int(q.seal_amount), 'weituo': {
                  'totalb': rng.randint(2000, 90000), 'totals': rng.randint(2000, 90000) if not q.limit_up else 0}},
              'search_pankou_%s.json' % code)

    # Page 35: every stock's shareholder counts (page 33's risk scan is written by gen_demo_news.py).
    for code, name in STOCKS:
        rng = random.Random('risk' + code)
        # Nine draws first: the counts stay the ones the demo has always shown.
        for _ in range(9):
            rng.random()
        q = M.quote(day, code)
        holders = int(M.float_shares[code] / rng.uniform(8000, 60000))
        counts = []
        for i, end in enumerate(['2024-05-10', '2024-03-31', '2023-12-31', '2023-09-30']):
            counts.append({'GDRS': holders, 'CMJZ': round(rng.uniform(5, 60), 2), 'Day': end,
                           'Price': round(q.prev * rng.uniform(0.8, 1.15), 2)})
            holders = int(holders * rng.uniform(0.85, 1.12))
        change = (counts[0]['GDRS'] - counts[1]['GDRS']) / counts[1]['GDRS'] * 100
        change3 = (counts[0]['GDRS'] - counts[3]['GDRS']) / counts[3]['GDRS'] * 100
        route(VRN, {'a': 'GetGuDong', 'StockID': code},
              {'GuDong': {'JSQBH': '%.2f%%' % change, 'JSQBH3': '%.2f%%' % change3, 'GDRS': counts}},
              'gudong_%s.json' % code)

    # Page 13: the live ranking in pages of 60 and each day's whole list of the history host, by main net.
    def ranked(d):
        out = []
        for q in sorted(M.quotes[d].values(), key=lambda q: -q.main_net):
            e = vrn_stock_row(q)
            e[39] = q.reason.split('+')[-1]
            out.append(e)
        return out
    live = ranked(day)
    route(VRN, {'a': 'RealRankingInfo_W8', 'index': '0'}, {'list': live[:60]}, 'realtime_p1.json')
    route(VRN, {'a': 'RealRankingInfo_W8', 'index': '60'}, {'list': live[60:120]}, 'realtime_p2.json')
    route(VRN, {'a': 'RealRankingInfo_W8'}, {'list': []}, 'realtime_end.json')
    for d in M.days:
        route(VRN, {'a': 'HisRankingInfo_W8', 'Date': d}, {'list': ranked(d)}, 'realtime_history_%s.json' % d)
    route(VRN, {'a': 'HisRankingInfo_W8'}, {'list': live}, 'realtime_history.json')

    # Page 20: the trader groups of each day with their dragon-tiger stocks, each group's profile and its trades.
    trades = {}  # day -> trader -> [(quote, seat)]
    for d in M.days:
        for q in M.dragon_tiger(d):
            for seat in M.seats(d, q.stock.code):
                if seat['trader']:
                    trades.setdefault(d, {}).setdefault(seat['trader'], []).append((q, seat))
    for d in M.days:
        groups = []
        for trader, deals in sorted(trades[d].items(), key=lambda t: TRADERS.index(t[0])):
            gid = str(101 + TRADERS.index(trader))
            groups.append({'ID': gid, 'ShortName': trader, 'List': [
                {'ID': q.stock.code, 'Name': q.stock.name, 'IncreaseAmount': '%.2f%%' % q.change,
                 'Money': seat['net'], 'ts': [seat['net']]} for q, seat in deals]})
        route(VRN, {'a': 'YouZiDongXiangByList', 'Time': d}, {'DongXiang': groups}, 'traders_trend_%s.json' % d)
        if d == day:
            route(VRN, {'a': 'YouZiDongXiangByList'}, {'DongXiang': groups}, 'traders_trend.json')
    for trader in TRADERS:
        gid = str(101 + TRADERS.index(trader))
        seats = sorted({seat['seat'] for d in M.days for _, seat in trades[d].get(trader, [])})
        info = next((i for short, i in GROUPS if short == trader), '%s：活跃于短线题材股的游资' % trader)
        route(VRN, {'a': 'GroupInfo', 'GID': gid},
              {'ShortName': trader, 'Total': len(seats), 'Info': info,
               'BusinessList': [{'Name': s} for s in seats]}, 'traders_group_%s.json' % gid)
        log = []
        for d in M.days[:3]:
            for q, seat in trades[d].get(trader, []):
                buy = seat['side'] == 'buy'
                log.append({'StockID': q.stock.code, 'Name': q.stock.name, 'Time': d,
                            'IncreaseAmount': '%.2f%%' % q.change, 'Type': 1 if buy else 2,
                            'Buy': seat['buy'] if buy else 0, 'Sell': 0 if buy else -seat['sell'],
                            'Money': seat['buy'] if buy else seat['sell']})
        route(VRN, {'a': 'GroupLog', 'GID': gid}, {'list': log}, 'traders_log_%s.json' % gid)

    # Page 27: the web-call list of the newest day's traders, and each trader's stocks; the stocks add up to the row.
    content = []
    for trader in TRADERS:
        deals = trades[day].get(trader, [])
        if not deals:
            continue
        bought = [seat['buy'] for _, seat in deals if seat['side'] == 'buy']
        sold = [seat['sell'] for _, seat in deals if seat['side'] == 'sell']
        content.append([trader, len(bought), sum(bought), len(sold), sum(sold), sum(bought) - sum(sold), len(deals)])
        stocks = []
        for q, seat in deals:
            buy = seat['buy'] if seat['side'] == 'buy' else 0
            sell = seat['sell'] if seat['side'] == 'sell' else 0
            stocks.append([q.stock.code, '', '，'.join(q.stock.plates[:3]), buy, sell, buy - sell, seat['seat'],
                           'B' if buy else 'S'])
        route('/TQLEX', {'Entry': 'CWServ.pcwebcall_yzfp_mmmx', '$body': json.dumps(trader, ensure_ascii=False)},
              {'ResultSets': [{'Content': stocks}]}, 'traders_detail_%02d.json' % TRADERS.index(trader))
    content.sort(key=lambda c: -c[5])
    route('/TQLEX', {'Entry': 'CWServ.pcwebcall_yzfp_yzdx'}, {'ResultSets': [{'Content': content}]},
          'traders_webcall.json')

    replace_routes(PREFIXES, routes)


if __name__ == '__main__':
    main()
