#!/usr/bin/env python3
"""Writes the demo's replies of the auction pages (14, 32, 55), the key-monitoring page (40), the watch list (53),
the interval statistics (17) and the bellwethers (41) from the market model, with their routes in
the demo's demo-routes.json. Run every generator with

    python3 tools/gen_demo.py
"""
import datetime
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from demo_model import NEWEST, auction_figures, closing_auction, main_flow  # noqa: E402
from gen_demo_fixtures import M, real_float, real_turnover, remove_files, replace_routes, wan, write_reply  # noqa: E402

# Every file this module writes starts with one of these; its routes are the ones it replaces.
PREFIXES = ('auction_', 'jjfd_', 'monitor_', 'watchlist_pankou_', 'interval_', 'bellwether_')
# The hand-written replies these replace.
OLD = ('jingjia_p1', 'jingjia_end', 'jjjesx_', 'jjqc_', 'qjtj_', 'zdjk_', 'sentiment_fxb')
VRN = '/w1/api/index.php'
VRN2 = '/quote2/w1/api/index.php'
PAGE = 60
BELLWETHER = '801225'
THEMED = [name for name, _, _ in M.plates]


def undashed(day):
    return day.replace('-', '')


def short_amount(value):
    """An amount as the short-line site writes it: "12.70亿", "3568万", "0"."""
    if value >= 1e8:
        return '%.2f亿' % (value / 1e8)
    if value >= 1e4:
        return '%d万' % round(value / 1e4)
    return '0'


# Page 14: the morning call auction of every stock, the strongest bids first.
def jingjia_entry(q):
    a = auction_figures(M, q.day, q.stock.code)
    flow = main_flow(q)
    row = [''] * 17
    row[0], row[1], row[2], row[3] = q.stock.code, q.stock.name, q.close, q.change
    row[4] = wan(a['bid_925'])
    row[5] = q.auction_change
    row[6] = wan(a['net'])
    row[7] = round(q.auction_volume / M.float_shares[q.stock.code] * 100, 2)
    row[8] = wan(q.auction_amount)
    row[9] = wan(a['bid_920'])
    row[10] = ''
    row[11] = '、'.join(q.stock.plates)
    row[12] = wan(real_float(q))
    row[13], row[14], row[15] = wan(flow['net']), wan(flow['buy']), wan(flow['sell'])
    row[16] = q.board_text
    return row


def auction_order(day):
    return sorted(M.quotes[day].values(), key=lambda q: (-auction_figures(M, day, q.stock.code)['bid_925'],
                                                         -q.auction_change, q.stock.code))


# Page 55: the auction seal-order boards, one per day.
def seal_board(day, live):
    qs = [q for q in auction_order(day) if auction_figures(M, day, q.stock.code)['strong']]
    rows = []
    sealed, total = 0, 0
    for q in qs:
        a = auction_figures(M, day, q.stock.code)
        sealed += a['sealed']
        total += a['bid_925']
        cells = '<td><span>%s</span> | <span>%s</span> | <span>%s</span></td>' % (
            short_amount(a['bid_915']), short_amount(a['bid_920']), short_amount(a['bid_925']))
        change = ("<td><span class='zf'><span style='color:%s'>%.2f%%</span></span></td>" % (
            '#f00' if q.change >= 0 else '#0a0', q.change)) if live else ''
        rows.append("<tr><td code='%s' class='fd zt' ><b>%s<i>%s</i></b></td>%s%s</tr>" % (
            q.stock.code, q.stock.name, q.stock.code, cells, change))
    th = '<th>一字:%d个</th><th>封单:%.1f亿</th>' % (sealed, total / 1e8)
    return {'table': ''.join(rows), 'th': ('<tr><th>竞价</th>%s</tr>' % th) if live else th}


# Page 32: the plates whose members bid strongest at the auction, the stocks that grabbed at it, and the closing
# auction's grabs.
def plate_auction(day, plate):
    qs = [M.quote(day, c) for c in M.plate_members[plate]]
    figures = [auction_figures(M, day, q.stock.code) for q in qs]
    value = round(sum(max(q.auction_change, 0) for q in qs) / len(qs) * 10 + sum(f['strong'] for f in figures), 2)
    return {'value': value, 'amount': sum(q.auction_amount for q in qs), 'net': sum(f['net'] for f in figures)}


def plates_by_auction(day):
    return sorted(THEMED, key=lambda p: (-plate_auction(day, p)['value'], p))


def jjqc_plates(day):
    today = plates_by_auction(day)[:18]
    prev = M.previous_day(day)
    before = set(plates_by_auction(prev)[:10]) if prev else set()
    lists = {'List1': [], 'List2': [], 'List3': []}
    for i, plate in enumerate(today):
        f = plate_auction(day, plate)
        key = 'List3' if i >= 10 else ('List2' if plate in before else 'List1')
        lists[key].append([M.plate_ids[plate], plate, f['value'], wan(f['amount']), 0, wan(f['net'])])
    return lists


def jjqc_stocks(day):
    qs = [q for q in M.quotes[day].values() if auction_figures(M, day, q.stock.code)['grab'] > 0]
    qs.sort(key=lambda q: (-auction_figures(M, day, q.stock.code)['grab'], q.stock.code))
    return {'List': [{'StockID': q.stock.code, 'prod_name': q.stock.name,
                      'QCJE': wan(auction_figures(M, day, q.stock.code)['grab']), 'increase_rateJJ': q.auction_change,
                      'TurJJ': wan(q.auction_amount), 'zhangfu': q.change, 'PlateName': M.plate_of(day, q.stock.code)}
                     for q in qs[:50]]}


def jjqc_grab(day):
    qs = [q for q in M.quotes[day].values() if closing_auction(M, day, q.stock.code)['move'] > 0]
    qs.sort(key=lambda q: (-closing_auction(M, day, q.stock.code)['grab'], q.stock.code))
    out = []
    for q in qs[:40]:
        c = closing_auction(M, day, q.stock.code)
        flow = main_flow(q)
        row = [None] * 17
        row[0], row[1], row[4], row[5] = q.stock.code, q.stock.name, M.plate_of(day, q.stock.code), q.change
        row[6], row[7] = wan(q.amount), wan(q.float_value)
        row[8], row[9], row[10] = wan(flow['buy']), wan(flow['sell']), wan(flow['net'])
        row[11], row[12] = wan(c['grab']), wan(c['matched'])
        row[15], row[16] = c['move'], c['share']
        out.append(row)
    return {'List': out}


# The plate auction amounts of page 32: a clicked plate's members at the auction.
def jjjesx_rows(day, plate):
    out = []
    for code in sorted(M.plate_members[plate], key=lambda c: (-M.quote(day, c).auction_amount, c)):
        q = M.quote(day, code)
        a = auction_figures(M, day, code)
        row = [None] * 14
        row[0], row[1], row[2], row[3] = code, q.stock.name, q.close, q.change
        row[4], row[5], row[6], row[7] = a['volume_ratio'], wan(q.auction_amount), q.auction_change, wan(a['net'])
        row[8] = round(q.auction_volume / M.float_shares[code] * 100, 2)
        row[9], row[10], row[13] = wan(q.float_value), '、'.join(q.stock.plates), q.board_text
        out.append(row)
    return out


# Page 40: the stocks under the exchanges' key monitoring, for ten trading days from a run far beyond the board's
# limit, and the inquiry letters.
def weekdays(start, count, step):
    """`count` weekdays from `start` (a "yyyy-MM-dd"), going `step` days at a time."""
    d = datetime.date.fromisoformat(start)
    out = []
    while len(out) < count:
        d += datetime.timedelta(days=step)
        if d.weekday() < 5:
            out.append(d.isoformat())
    return out


def monitored(day):
    """Stocks that gained four times their board's limit within five of the model's days up to `day`, with the
    day they did."""
    days = list(reversed(M.days))
    found = {}
    for i in range(days.index(day) + 1):
        for code in M.codes:
            end = M.quote(days[i], code).close
            for j in range(max(0, i - 4), i + 1):
                start = M.quote(days[j], code).prev
                if code not in found and (end - start) / start * 100 >= 4 * M.stock(code).limit:
                    found[code] = days[i]
    return sorted(found.items(), key=lambda x: (x[1], x[0]), reverse=True)


def monitor_lists(day):
    today = [[c, M.name(c), start, weekdays(start, 10, 1)[-1]] for c, start in monitored(day)]
    rng = random.Random('monitor')
    listed = {c for c, _ in monitored(day)}
    earlier = rng.sample([c for c in M.codes if c not in listed], 30)
    ends = weekdays(M.days[-1], 30, -2)
    history = []
    for code, end in zip(earlier, ends):
        history.append([code, M.name(code), weekdays(end, 9, -1)[-1], end])
    return today, history


LETTER = 'https://static.vrn-demo.cn/letters/%s_%s.pdf'


def letters():
    """Inquiry letters: the recent ones go to stocks of the model's runs (on a day of their run or after it) and to
    its ST stocks, the newest first."""
    rng = random.Random('letters')
    since = dict(monitored(NEWEST))
    runs = list(since) + [c for c in M.codes if 'ST' in M.name(c) and c not in since]
    chosen = rng.sample(runs, 25)
    recent = []
    for code in chosen:
        day = rng.choice([d for d in M.days if d >= since.get(code, M.days[-1])])
        recent.append([code, M.name(code), day, LETTER % (code, undashed(day)), rng.choice([0, 1, 1, 3, 4])])
    recent.sort(key=lambda r: (r[2], r[0]), reverse=True)
    others = rng.sample([c for c in M.codes if c not in chosen], 30)
    history = []
    for code, day in zip(others, weekdays(M.days[-1], 30, -3)):
        history.append([code, M.name(code), day, LETTER % (code, undashed(day)), rng.choice([0, 1, 1, 2, 3, 4])])
    return recent, history


# Page 53: the watch list's quotes. The limit-up statistics count the model's days.
def limit_stats(code):
    days = list(reversed(M.days))
    ups = [i for i, d in enumerate(days) if M.quote(d, code).limit_up]
    tries = sum(1 for d in days if M.quote(d, code).state in ('up', 'broken'))
    after = [i for i in ups if i + 1 < len(days)]
    premium = sum(1 for i in after if M.quote(days[i + 1], code).open >= M.quote(days[i], code).close * 1.05)
    red = sum(1 for i in after if M.quote(days[i + 1], code).close > M.quote(days[i], code).close)
    again = sum(1 for i in after if M.quote(days[i + 1], code).limit_up)

    def pct(n, d):
        return int(round(n * 100 / d)) if d else 0
    return [len(ups), premium, pct(red, len(after)), pct(len(ups), tries), pct(tries - len(ups), tries),
            round(again * 100 / len(after), 2) if after else 0]


def pankou(code):
    q = M.quote(NEWEST, code)
    rng = random.Random('pankou|' + code)
    flow = q.main_net
    real = {'open_px': q.open, 'avg_px': round(q.amount / q.volume, 3) if q.volume else q.close,
            'high_px': q.high, 'down_px': q.down_price, 'amplitude': q.amplitude,
            'amount_in': wan((q.amount - flow) / 2), 'amount_out': wan((q.amount + flow) / 2),
            'entrust_rate': 100.0 if q.limit_up else (-100.0 if q.state == 'down' else
                                                       round(random.Random(q.day + code).uniform(-60, 60), 2)),
            'vol_ratio': q.volume_ratio, 'actualcirculation_value': wan(real_float(q)),
            'circulation_value': wan(q.float_value), 'circulation_amount': wan(M.float_shares[code]),
            'pe_rate': round(rng.uniform(8, 90), 2), 'jtPeRate': round(rng.uniform(8, 90), 2),
            'TTMPeRate': round(rng.uniform(8, 90), 2), 'dyn_pb_rate': round(rng.uniform(0.6, 12), 2),
            'total_shares': wan(M.total_shares[code])}
    if 'ST' in q.stock.name:
        real['pe_rate'] = real['jtPeRate'] = real['TTMPeRate'] = round(-rng.uniform(5, 80), 2)
    return {'name': q.stock.name, 'real': real, 'YJJY': limit_stats(code)}


# Page 17: plates and stocks over a range of the model's days.
def range_days(start, end):
    return [d for d in reversed(M.days) if start <= d <= end]


def stock_range(code, days):
    qs = [M.quote(d, code) for d in days]
    flows = [main_flow(q) for q in qs]
    first, last = qs[0], qs[-1]
    return {'change': round((last.close - first.prev) / first.prev * 100, 2),
            'buy': sum(f['buy'] for f in flows), 'sell': sum(f['sell'] for f in flows),
            'amount': sum(q.amount for q in qs), 'turnover': round(sum(q.turnover for q in qs), 2),
            'float': last.float_value, 'in_days': sum(1 for q in qs if q.main_net > 0)}


def interval_plates(days):
    out = []
    for plate in THEMED:
        figures = [stock_range(c, days) for c in M.plate_members[plate]]
        nets = [sum(M.quote(d, c).main_net for c in M.plate_members[plate]) for d in days]
        buy, sell = sum(f['buy'] for f in figures), sum(f['sell'] for f in figures)
        out.append([M.plate_ids[plate], plate, round(sum(f['change'] for f in figures) / len(figures), 2),
                    wan(buy), wan(sell), wan(buy) - wan(sell), wan(sum(f['amount'] for f in figures)),
                    wan(sum(f['float'] for f in figures)), sum(1 for n in nets if n > 0)])
    return sorted(out, key=lambda r: (-r[2], r[0]))


def interval_stock(code, days):
    f = stock_range(code, days)
    q = M.quote(days[-1], code)
    row = [None] * 14
    row[0], row[1], row[3] = code, q.stock.name, f['change']
    row[4], row[5] = wan(f['buy']), wan(f['sell'])
    row[6] = row[4] - row[5]
    row[7], row[8], row[9] = f['turnover'], wan(f['amount']), wan(f['float'])
    row[10] = '、'.join(q.stock.plates)
    row[12] = '游资' if q.rank % 3 else '机构'
    row[13] = f['in_days']
    return row


def interval_stocks(codes, days):
    return sorted((interval_stock(c, days) for c in codes), key=lambda r: (-r[3], r[0]))


# Page 41: the bellwethers, the day's most traded stocks of the whole market.
def bellwether_row(q):
    a = auction_figures(M, q.day, q.stock.code)
    flow = main_flow(q)
    rng = random.Random('bellwether|%s|%s' % (q.day, q.stock.code))
    prev = M.previous_day(q.day)
    row = [0] * 50
    row[0], row[1], row[2] = q.stock.code, q.stock.name, '游资' if q.rank % 3 else '机构'
    row[4] = '、'.join(q.stock.plates)
    row[5], row[6], row[7] = q.close, q.change, wan(q.amount)
    row[8] = '%.2f' % real_turnover(q)
    row[9] = 0 if q.limit_up or q.state == 'down' else round(rng.uniform(-0.5, 0.6), 2)
    row[10] = wan(real_float(q))
    row[11], row[12], row[13] = wan(flow['buy']), wan(flow['sell']), wan(flow['buy']) - wan(flow['sell'])
    buy_share, sell_share = round(flow['buy'] / q.amount * 100, 2), round(flow['sell'] / q.amount * 100, 2)
    row[14], row[15], row[16] = buy_share, '%.2f' % sell_share, round(buy_share - sell_share, 2)
    buy_flow = round(flow['buy'] / row[10] * 100, 2)
    sell_flow = round(flow['sell'] / row[10] * 100, 2)
    row[17], row[18], row[19] = buy_flow, sell_flow, round(buy_flow - sell_flow, 2)
    row[21] = q.volume_ratio
    row[23] = q.board_text
    row[25] = q.turnover
    row[28] = wan(q.seal_amount)
    row[29] = wan(q.seal_amount * rng.uniform(1.1, 2.2)) if q.limit_up else 0
    row[34], row[35], row[36] = a['volume_ratio'], str(wan(q.auction_amount)), q.auction_change
    row[37] = wan(flow['net'] * rng.uniform(0.3, 0.7))
    row[45] = q.rank
    row[46] = (M.quote(prev, q.stock.code).rank - q.rank) if prev else 0
    return row


def bellwethers(day):
    return sorted(M.quotes[day].values(), key=lambda q: (-q.amount, q.stock.code))[:40]


def main():
    remove_files(PREFIXES + OLD)
    routes = []

    def route(path, keys, name, value):
        routes.append({'path': path, 'keys': keys, 'file': write_reply(name, value)})

    for day in M.days:
        d = undashed(day)
        newest = day == NEWEST
        # Page 14: the history host by day; the newest day also from the second live host.
        rows = [jingjia_entry(q) for q in auction_order(day)]
        for i in range(0, len(rows), PAGE):
            file = write_reply('auction_jingjia_%s_%d.json' % (d, i // PAGE), {'info': rows[i:i + PAGE]})
            routes.append({'path': VRN, 'keys': {'a': 'MorningBiddingList', 'Index': str(i), 'Date': day}, 'file': file})
            if newest:
                for path in (VRN, VRN2):
                    routes.append({'path': path, 'keys': {'a': 'MorningBiddingList', 'Index': str(i)}, 'file': file})
        # Page 32, and the members of each of its plates.
        plates = jjqc_plates(day)
        route(VRN, {'a': 'GetBKJJ_w36', 'Day': day}, 'auction_plates_%s.json' % d, plates)
        route(VRN, {'a': 'GetWPQC', 'Day': day}, 'auction_grab_%s.json' % d, jjqc_grab(day))
        route(VRN, {'a': 'GetBidYiDongListW27', 'Day': d}, 'auction_stocks_%s.json' % d, jjqc_stocks(day))
        if newest:
            route(VRN, {'a': 'GetBKJJ_w36'}, 'auction_plates.json', plates)
            route(VRN2, {'a': 'GetWPQC'}, 'auction_grab.json', jjqc_grab(day))
            route(VRN2, {'a': 'GetBidYiDongListW27'}, 'auction_stocks.json', jjqc_stocks(day))
        for key in ('List1', 'List2', 'List3'):
            for entry in plates[key]:
                pid = entry[0]
                file = write_reply('auction_plate_%s_%s.json' % (pid, d), {'List': jjjesx_rows(day, entry[1])})
                keys = {'a': 'GetBKJJBL', 'Index': '0', 'StockID': pid}
                routes.append({'path': VRN, 'keys': dict(keys, Day=day), 'file': file})
                if newest:
                    routes.append({'path': VRN2, 'keys': keys, 'file': file})
        # Page 41.
        keys = {'a': 'ZhiShuStockList_W8', 'c': 'ZhiShuRanking', 'PlateID': BELLWETHER, 'TSZB': '0'}
        file = write_reply('bellwether_%s.json' % d, {'list': [bellwether_row(q) for q in bellwethers(day)]})
        routes.append({'path': VRN, 'keys': dict(keys, Index='0', Date=day), 'file': file})
        if newest:
            routes.append({'path': VRN, 'keys': keys, 'file': file})
    for path in (VRN, VRN2):
        route(path, {'a': 'MorningBiddingList'}, 'auction_jingjia_end.json', {'info': []})
        route(path, {'a': 'GetBKJJBL'}, 'auction_plate_end.json', {'List': []})

    # Page 55: the live board of the newest day and the seal orders of every day before it.
    route('/vendor/stockdata/jjlive.json', {}, 'jjfd_live.json', seal_board(NEWEST, True))
    route('/api/getFengdanLast', {}, 'jjfd_sealorders.json', {day: seal_board(day, False) for day in M.days})

    # Page 40.
    today, history = monitor_lists(NEWEST)
    recent, older = letters()
    route(VRN2, {'a': 'GetYDTP_ZDJK_Today'}, 'monitor_today.json', {'List': today})
    route(VRN2, {'a': 'GetYDTP_ZDJK_His'}, 'monitor_history.json', {'List': history})
    route(VRN2, {'a': 'GetYDTP_WXHJ_His'}, 'monitor_letters_recent.json', {'List': recent})
    route(VRN, {'a': 'GetYDTP_WXHJ_His', 'st': '6000'}, 'monitor_letters_history.json', {'List': older})

    # Page 53: every stock of the model, so a stock added to the watch list has its quote.
    for code in M.codes:
        route(VRN2, {'a': 'GetStockPanKou_Narrow', 'StockID': code}, 'watchlist_pankou_%s.json' % code, pankou(code))

    # Page 17: every range of the model's days; a range beyond them answers with the two newest days, the range the
    # page starts with.
    for end in M.days:
        for start in (d for d in M.days if d <= end):
            days = range_days(start, end)
            span = {'DStart': start, 'DEnd': end}
            default = start == M.days[1] and end == NEWEST
            tag = '%s_%s' % (undashed(start), undashed(end))
            file = write_reply('interval_plates_%s.json' % tag, {'List': interval_plates(days)})
            routes.append({'path': VRN, 'keys': dict(span, a='GetInterviewsByDateZS'), 'file': file})
            if default:
                routes.append({'path': VRN, 'keys': {'a': 'GetInterviewsByDateZS'}, 'file': file})
            # The newest day's ranges come from the second live host, the others from the history host.
            path = VRN2 if end == NEWEST else VRN
            market = interval_stocks(M.codes, days)
            for i in range(0, len(market), PAGE):
                file = write_reply('interval_market_%s_%d.json' % (tag, i // PAGE), {'List': market[i:i + PAGE]})
                routes.append({'path': path, 'keys': dict(span, a='GetInterviewsByDateStock', Index=str(i)),
                               'file': file})
                if default:
                    for either in (VRN, VRN2):
                        routes.append({'path': either, 'keys': {'a': 'GetInterviewsByDateStock', 'Index': str(i)},
                                       'file': file})
            for plate in THEMED:
                pid = M.plate_ids[plate]
                file = write_reply('interval_plate_%s_%s.json' % (pid, tag),
                                   {'List': interval_stocks(M.plate_members[plate], days)})
                routes.append({'path': path, 'keys': dict(span, a='InterviewsByDate', Index='0', PlateID=pid),
                               'file': file})
                if default:
                    for either in (VRN, VRN2):
                        routes.append({'path': either, 'keys': {'a': 'InterviewsByDate', 'Index': '0', 'PlateID': pid},
                                       'file': file})
    for path in (VRN, VRN2):
        for action in ('GetInterviewsByDateStock', 'InterviewsByDate'):
            route(path, {'a': action}, 'interval_end.json', {'List': []})

    replace_routes(PREFIXES + OLD, routes)


if __name__ == '__main__':
    main()
