#!/usr/bin/env python3
"""Writes the demo's whole-market replies from the market model: the popularity lists of the five services (page
3), the trend stocks (page 4), the new-high stocks (page 34), the dragon-tiger lists (pages 5, 18, 19 and 43) and
the header's market figures. Run every generator with

    python3 tools/gen_demo.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from demo_model import SEATS, TRADERS, epoch  # noqa: E402
from gen_demo_fixtures import M, VRN, VRN2, day_routes, remove_files, replace_routes, rng_for, wan  # noqa: E402

PREFIXES = ('market_',)
HOT = 60


# Page 3: one popularity list per service, each with its own unique ranks.
def hot(day, service):
    """The service's hot list: the model's ranks, reshuffled per service (each counts its own readers), ranked
    again from 1."""
    rng = rng_for(day, service, 'hot')
    qs = M.by_rank(day)[:HOT + 40]
    qs = sorted(qs, key=lambda q: q.rank + rng.uniform(-18, 18))[:HOT]
    return list(enumerate(qs, 1))


def tgb(day):
    return {'dto': [{'ranking': r, 'fullCode': q.stock.prefixed(), 'stockName': q.stock.name,
                     'linkingBoard': q.board_text, 'gnList': [{'gnName': p} for p in q.stock.plates[:2]]}
                    for r, q in hot(day, 'tgb')]}


def tdx(day):
    return [['hot'], ['list'], ['meta']] + [
        ['', q.stock.code, q.stock.name, '%.2f' % q.change, '', '', '', '', q.board_text, '', str(r)]
        for r, q in hot(day, 'tdx')]


def vrn_hot(day):
    prev = M.previous_day(day)
    return {'List': [[q.stock.code, q.stock.name, q.change,
                      (M.quote(prev, q.stock.code).rank - q.rank) if prev else 0, r] for r, q in hot(day, 'vrn')]}


def ths_hot(day):
    return {'data': {'stock_list': [{'order': r, 'code': q.stock.code, 'name': q.stock.name,
                                     'tag': {'concept_tag': q.stock.plates[:2]}} for r, q in hot(day, 'ths')]}}


def dc_rank(day):
    # East Money writes the market in upper case: "SZ000001", "SH600519", "BJ920099".
    return {'data': [{'sc': q.stock.prefixed(upper=True), 'rk': r} for r, q in hot(day, 'dc')]}


def dc_quotes(day):
    return {'data': {'total': HOT, 'diff': [{'f12': q.stock.code, 'f14': q.stock.name, 'f2': q.close, 'f3': q.change,
                                             'f13': 1 if q.stock.market == 'SH' else 0, 'f148': 0, 'f29': 0}
                                            for _, q in hot(day, 'dc')]}}


# Page 4: trend stocks by strength.
def fengkou(day):
    rows = []
    for q in sorted(M.quotes[day].values(), key=lambda q: (-q.change, q.stock.code))[:50]:
        buy = q.amount * 0.2 + max(q.main_net, 0)
        t = q.first_time or '14:5%d:00' % (len(rows) % 7)
        sell = buy - q.main_net
        rows.append([q.stock.code, q.stock.name, round(q.hot * 10, 1), 0, q.change, wan(buy) - wan(sell), 0, 0,
                     wan(buy), wan(sell), '、'.join(q.stock.plates), epoch(day, t)])
    return {'List': rows}


# Page 34: new highs by plate, and a plate's stocks.
def new_highs(day):
    qs = [q for q in M.quotes[day].values() if q.close >= q.prev * 1.05]
    return qs


def brxg_plates(day):
    counts = {}
    for q in new_highs(day):
        for p in q.stock.plates[:1]:
            counts.setdefault(p, []).append(q)
    out = []
    for plate, qs in sorted(counts.items(), key=lambda c: (-len(c[1]), c[0])):
        out.append([plate, '%d,%d' % (len(qs), sum(1 for q in qs if q.limit_up)), int(M.plate_ids[plate]) + 84000])
    return {'List': out}


def brxg_stocks(day):
    return {'List': [[q.stock.code, q.stock.name, 0, q.change, 0, 0, 0, 0, 0, 0, 0, 1 if q.limit_up else 0]
                     for q in sorted(new_highs(day), key=lambda q: -q.change)]}


# Pages 5 and 19: the first quote host's dragon-tiger list with its seats.
def seat_names(day, q, side):
    return [s['trader'] or s['seat'] for s in M.seats(day, q.stock.code) if s['side'] == side][:3]


def vrn_dragon_tiger(day):
    qs = M.dragon_tiger(day)
    return {'BIcon': {q.stock.code: seat_names(day, q, 'buy') for q in qs},
            'SIcon': {q.stock.code: seat_names(day, q, 'sell') for q in qs},
            'list': [{'ID': q.stock.code, 'Name': q.stock.name, 'IncreaseAmount': '%.2f%%' % q.change,
                      'BuyIn': wan(sum(s['net'] for s in M.seats(day, q.stock.code))), 'Turnover': wan(q.amount),
                      'Capitalization': wan(q.total_value), 'CircPrice': wan(q.float_value),
                      'Amplitude': q.amplitude, 'TurnoverRatio': q.turnover,
                      'JoinNum': sum(1 for s in M.seats(day, q.stock.code) if s['trader'])} for q in qs],
            'fkgn': {q.stock.code: {str(i + 1): p for i, p in enumerate(q.stock.plates[:3])} for q in qs}}


# Page 18: plates by their limit-ups' boards, the traders' deals, the market ladder.
def plate_core(day):
    out = []
    for plate in M.plates_by_strength(day)[:8]:
        ups = [M.quote(day, c) for c in M.plate_members[plate] if M.quote(day, c).limit_up]
        if not ups:
            continue
        groups = {}
        for q in ups:
            kind = '0' if q.boards == 1 and q.up_days >= 2 else str(q.boards)
            groups.setdefault(kind, []).append(q)
        out.append({'ZSName': plate, 'Count': str(len(ups)), 'TD': [
            {'TDType': kind, 'Stock': [{'StockID': q.stock.code, 'StockName': q.stock.name,
                                        'Tips': '一字' if q.first_time == '09:25:00' else ''} for q in qs]}
            for kind, qs in sorted(groups.items(), key=lambda g: -int(g[0]))]})
    return {'List': out}


def deals(day):
    per = {}
    for q in M.dragon_tiger(day):
        for s in M.seats(day, q.stock.code):
            if not s['trader']:
                continue
            entry = per.setdefault(s['trader'], {'BName': s['trader'], 'Buy': [], 'Sell': []})
            side = 'Buy' if s['side'] == 'buy' else 'Sell'
            entry[side].append({'Sto': q.stock.code, 'StoN': q.stock.name, 'Money': wan(max(s['buy'], s['sell']))})
    return {'List': sorted(per.values(), key=lambda e: TRADERS.index(e['BName']))}


def market_ladder(day):
    rungs = {}
    for q in M.limit_ups(day):
        rungs.setdefault(q.boards, []).append(q)
    out = [{'Tip': k, 'Stocks': [{'StockID': q.stock.code, 'Name': q.stock.name} for q in qs]}
           for k, qs in sorted(rungs.items())]
    out.append({'Tip': 0, 'Stocks': [{'StockID': q.stock.code, 'Name': q.stock.name}
                                     for q in M.of_state(day, 'broken')]})
    return {'List': out}


# Page 43: Tonghuashun's dragon-tiger list; a stock on the three-day record too comes once more with its range.
def ths_item(day, q, days=1):
    seats = M.seats(day, q.stock.code)
    scale = 1 if days == 1 else 1.7
    buy = sum(s['buy'] for s in seats) * scale
    sell = sum(s['sell'] for s in seats) * scale
    org = sum(s['net'] for s in seats if s['seat'] == '机构专用')
    hot_money = sum(s['net'] for s in seats if s['trader'])
    tags = [{'type': 'hot_money', 'name': s['trader']} for s in seats if s['trader']][:3]
    if any(s['seat'] == '机构专用' for s in seats):
        tags.append({'type': 'org', 'name': '机构'})
    return {'stock_code': q.stock.code, 'stock_name': q.stock.name, 'range_days': days, 'tags': tags,
            'change': round(q.change / 100, 4), 'org_net_value': wan(org * scale) if org else None,
            'hot_money_net_value': wan(hot_money * scale), 'concept_list': [{'name': p} for p in q.stock.plates[:2]],
            'hot_rank': q.rank, 'buy_value': wan(buy), 'sell_value': wan(sell), 'net_value': wan(buy) - wan(sell),
            'limit_reason': q.reason.split('+')[-1]}


def ths_dragon_tiger(day):
    qs = M.dragon_tiger(day)
    items = [ths_item(day, q) for q in qs]
    items += [ths_item(day, q, 3) for q in qs if q.boards >= 3]
    return {'status_code': 0, 'data': {'total': len(items), 'items': items}}


# The header: the whole market's rise and fall counts, turnover and its forecast, the seal rate.
def seal_broken_rate(day):
    # The share of broken boards among the day's tries, as the header counts them: its 炸板 leaves ST stocks out.
    ups = M.count(day, 'up')
    broken = sum(1 for q in M.of_state(day, 'broken') if 'ST' not in q.stock.name)
    return round(broken / (ups + broken) * 100, 2)


def forecast_text(day):
    f = M.market[day]
    diff = f['forecast'] - f['prev_amount']
    return '%d亿(%.2f%%,%s%d亿)' % (f['forecast'] / 1e8, diff / f['prev_amount'] * 100, '增量' if diff > 0 else '缩量',
                                   abs(diff) / 1e8)


def index_minutes(day, code, share, level):
    amount = M.market[day]['amount'] * share
    return {'data': {code: {'data': {'data': ['0930 %.2f 1520000 %.2f' % (level * 0.998, amount * 0.03),
                                              '1500 %.2f %d %.2f' % (level, amount / 9.5, amount)]}}}}


def strength(day):
    f = M.market[day]
    return int(round(f['up'] / (f['up'] + f['down']) * 100))


def header_routes(routes):
    day_routes(routes, VRN, {'a': 'DiskReview', 'c': 'HisHomeDingPan'}, 'Day', 'market_review',
               lambda d: {'info': {'strong': str(strength(d))}})
    day_routes(routes, VRN, {'a': 'DiskReview', 'c': 'HomeDingPan'}, None, 'market_review_live',
               lambda d: {'info': {'strong': str(strength(d))}})
    day_routes(routes, VRN, {'a': 'HisZhangFuDetail'}, 'Day', 'market_rise_fall', lambda d: {'info': {
        'SZJS': str(M.market[d]['up']), 'XDJS': M.market[d]['down'], 'SJZT': M.market[d]['limit_up'],
        'SJDT': M.market[d]['limit_down'], 'qscln': int(M.market[d]['amount'] / 1e4)}})
    day_routes(routes, VRN, {'a': 'MarketSCLN'}, 'Date', 'market_forecast',
               lambda d: {'info': {'yclnstr': forecast_text(d)}})
    day_routes(routes, VRN2, {'a': 'RiseFallAnalysis', 'c': 'HomeDingPan'}, None, 'market_seal_live',
               lambda d: {'info': [[0, 0, 0, 0, seal_broken_rate(d)], [0, 0, 0, 0, 1]]})
    day_routes(routes, VRN, {'a': 'RiseFallAnalysis', 'c': 'HisHomeDingPan'}, None, 'market_seal',
               lambda d: {'info': [[0, 0, 0, 0, seal_broken_rate(x), 0, x] for x in M.days]})
    day_routes(routes, '/api/getLiveByStrong', {}, None, 'market_strength', lambda d: {'qxlive': {'series': {
        'SZ': [M.market[d]['up'] // 2, M.market[d]['up']], 'XD': [M.market[d]['down'] // 2, M.market[d]['down']],
        'ZT': [M.market[d]['limit_up'] // 2, M.market[d]['limit_up']],
        'DT': [M.market[d]['limit_down'] // 2, M.market[d]['limit_down']], 'QX': [50, strength(d)]}}})
    day_routes(routes, '/appstock/app/minute/query', {'code': 'sh000001'}, None, 'market_index_sh',
               lambda d: index_minutes(d, 'sh000001', 0.41, M.market[d]['sh_index']))
    day_routes(routes, '/appstock/app/minute/query', {'code': 'sz399001'}, None, 'market_index_sz',
               lambda d: index_minutes(d, 'sz399001', 0.59, M.market[d]['sz_index']))
    day_routes(routes, '/fuyao/market_analysis_api/chart/v1/get_chart_data', {}, None, 'market_turnover',
               lambda d: {'data': {'charts': {'header': [
                   {'val': 0}, {'val': M.market[d]['prev_amount']}, {'val': 0}, {'val': str(int(M.market[d]['forecast']))}]}}})


# Page 31: Xuangubao's surge stocks with their plates; the columns are named in "fields" as the service sends them.
SURGE_FIELDS = ['code', 'prod_name', 'cur_price', 'px_change_rate', 'circulation_value', 'description', 'enter_time',
                'up_limit', 'plates', 'time_on_market', 'turnover_ratio', 'm_days_n_boards']


def surge_stocks(day):
    qs = [q for q in M.quotes[day].values() if q.state in ('up', 'broken') or q.change >= q.stock.limit * 0.5]
    items = []
    for q in sorted(qs, key=lambda q: (-q.change, q.stock.code)):
        symbol = q.stock.code + ('.SS' if q.stock.market == 'SH' else '.' + q.stock.market)
        enter = q.first_time if q.first_time else '14:3%d:00' % (len(items) % 10)
        items.append([symbol, q.stock.name, q.close, round(q.change / 100, 4), wan(q.float_value),
                      '%s：%s' % (q.stock.name, q.reason.split('+')[-1] or M.plate_of(day, q.stock.code) + '方向走强'),
                      epoch(day, enter), q.limit_up, [{'name': p} for p in q.stock.plates[:2]], 0,
                      round(q.turnover / 100, 4), q.board_text])
    return {'code': 20000, 'data': {'fields': SURGE_FIELDS, 'items': items}}


def surge_plates(day):
    out = []
    for i, plate in enumerate(M.plates_by_strength(day)):
        pq = M.plate_quote(day, plate)
        out.append({'id': int(M.plate_ids[plate]), 'name': plate, 'description': '%s：板块%s%.2f%%，%d只涨停。' % (
            plate, '涨' if pq['change'] >= 0 else '跌', abs(pq['change']), pq['limit_ups'])})
    return {'code': 20000, 'data': {'items': out}}


def main():
    remove_files(PREFIXES)
    routes = []
    header_routes(routes)
    day_routes(routes, '/api/surge_stock/stocks', {}, None, 'market_surge_stocks', surge_stocks)
    day_routes(routes, '/api/surge_stock/plates', {}, None, 'market_surge_plates', surge_plates)
    day_routes(routes, '/new/nrnt/getNoticeStock', {}, None, 'market_hot_tgb', tgb)
    day_routes(routes, '/TQLEX', {'Entry': 'JNLPSE.hotStockList'}, None, 'market_hot_tdx', tdx)
    day_routes(routes, VRN, {'a': 'GetHotPHB'}, None, 'market_hot_vrn', vrn_hot)
    day_routes(routes, '/open/api/hot_list/v1/hot_stock/a/hour/data.txt', {}, None, 'market_hot_ths', ths_hot)
    day_routes(routes, '/stockrank/getAllCurrentList', {}, None, 'market_hot_dc_rank', dc_rank)
    day_routes(routes, '/api/qt/ulist.np/get', {}, None, 'market_hot_dc_quotes', dc_quotes)
    day_routes(routes, VRN, {'a': 'GetFengKListBest'}, 'Day', 'market_fengkou', fengkou, lambda d: d.replace('-', ''))
    day_routes(routes, VRN, {'a': 'GroupCount_w28'}, 'Date', 'market_brxg', brxg_plates)
    day_routes(routes, VRN, {'a': 'GroupCount_w28', 'apiv': 'w36'}, None, 'market_brxg_live', brxg_plates)
    day_routes(routes, VRN, {'a': 'GetGroupStock_ByGroup_W28'}, 'Date', 'market_brxg_stocks', brxg_stocks)
    day_routes(routes, VRN, {'a': 'GetStockList', 'c': 'LongHuBang'}, 'Time', 'market_lhb', vrn_dragon_tiger)
    day_routes(routes, '/dataapi/transaction/stock/v1/list', {}, 'date', 'market_lhb_ths', ths_dragon_tiger)
    for host in (VRN, VRN2):
        tag = '' if host == VRN else '2'
        day_routes(routes, host, {'a': 'GetYTFP_BKHX', 'c': 'FuPanLa'}, 'Date', 'market_hxlh_plates' + tag,
                   plate_core)
        day_routes(routes, host, {'a': 'GetYTFP_LHBDX', 'c': 'FuPanLa'}, 'Date', 'market_hxlh_deals' + tag, deals)
        day_routes(routes, host, {'a': 'GetYTFP_SCTD', 'c': 'FuPanLa'}, 'Date', 'market_hxlh_ladder' + tag,
                   market_ladder)
    replace_routes(PREFIXES, routes)
    # The replies these replace.
    from gen_demo_fixtures import OUT, ROOT
    folder = os.path.join(ROOT, OUT)
    for name in ('hotspot_plates.json', 'hotspot_stocks.json', 'dragontiger_list.json', 'dragontiger_ths.json',
                 'dragontiger_plates.json', 'dragontiger_deals.json',
                 'dragontiger_ladder.json', 'sentiment_brxg_history.json', 'sentiment_brxg_live.json',
                 'sentiment_tgb.json', 'sentiment_tdx.json', 'sentiment_vrn.json', 'sentiment_ths.json',
                 'sentiment_dc_rank.json', 'sentiment_dc_quotes.json', 'sentiment_fengkou.json',
                 'sentiment_brxg_stocks.json'):
        if os.path.exists(os.path.join(folder, name)):
            os.remove(os.path.join(folder, name))
    from gen_demo_fixtures import ROUTES
    import json
    with open(ROUTES, encoding='utf-8') as f:
        kept = [r for r in json.load(f) if not r.get('file', '').startswith(
            ('demo/dragontiger_', 'demo/sentiment_brxg', 'qiangdu/', 'demo/hotspot_'))]
    with open(ROUTES, 'w', encoding='utf-8') as f:
        json.dump(kept, f, ensure_ascii=False, indent=1)
        f.write('\n')


if __name__ == '__main__':
    main()
