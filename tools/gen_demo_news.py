#!/usr/bin/env python3
"""Writes the demo's news, radar, commentary and fund-flow replies from the market model (tools/demo_model.py): the
intraday radar and the two deviation lists (page 22), the commentary of each day (page 57), the three news feeds
(page 52), the industry library (page 51), the investment calendar (page 50), the live plate watch's plate details and auction list (page 37), the
intersection of plates (page 38), the risk scan (page 33), the fund flow and its big orders (page 44) and the
highlights and loss effect of each day (page 45).

Every event happens at a clock time of the sessions at a price the stock reached then: the stock's day is walked
from its open through its low and high to its close (`price_at`), a limit-up sealed from its first limit-up time on.
Run every generator with

    python3 tools/gen_demo.py
"""
import itertools
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from demo_model import NEWEST, REASONS, cents, epoch  # noqa: E402
from gen_demo_fixtures import (M, ROUTES, VRN, VRN2, break_time, day_routes, remove_files,  # noqa: E402
                               real_float, real_turnover, replace_routes, rng_for, route_adder, wan,
                               write_reply)

PREFIXES = ('news_', 'ssdp_', 'bkdj_', 'fundflow_', 'sentiment_pmsl_', 'risk_')

# Minutes of trading: 0 at 09:30, 120 at 11:30 and 13:00, 240 at 15:00.
OPEN_MINUTE, CLOSE_MINUTE = 0, 240


def secs_of(clock):
    h, m, s = (int(x) for x in clock.split(':'))
    return h * 3600 + m * 60 + s


def clock_of(secs):
    return '%02d:%02d:%02d' % (secs // 3600, secs // 60 % 60, secs % 60)


def minute_of(clock):
    """The trading minute of a clock time of the sessions (a time before the open is minute 0)."""
    s = secs_of(clock)
    if s <= 11 * 3600 + 30 * 60:
        return max(0.0, (s - (9 * 3600 + 30 * 60)) / 60)
    return 120 + max(0.0, (s - 13 * 3600) / 60)


def clock_at(minute, second=0):
    """The clock time of a trading minute."""
    m = int(minute)
    secs = 9 * 3600 + 30 * 60 + m * 60 if m < 120 else 13 * 3600 + (m - 120) * 60
    return clock_of(min(secs + second, 15 * 3600))


def path_of(q):
    """The turning points (minute, price) of a stock's day."""
    rng = rng_for(q.day, q.stock.code, 'path')
    if q.state == 'up':
        sealed = minute_of(q.first_time) if q.first_time > '09:25:00' else 0
        points = [(0, q.open)]
        if q.low < q.open and sealed > 4:
            points.append((rng.uniform(1, sealed * 0.6), q.low))
        points += [(sealed, q.up_price), (CLOSE_MINUTE, q.up_price)]
    elif q.state == 'broken':
        touched = minute_of(q.first_time)
        points = [(0, q.open)]
        if q.low < q.open and touched > 4:
            points.append((rng.uniform(1, touched * 0.6), q.low))
        points += [(touched, q.up_price), (max(touched + 1, minute_of(q.last_time)), q.up_price),
                   (CLOSE_MINUTE, q.close)]
    elif q.state == 'down':
        sealed = rng.uniform(20, 200)
        points = [(0, q.open), (rng.uniform(1, sealed * 0.5), q.high), (sealed, q.down_price),
                  (CLOSE_MINUTE, q.down_price)]
    else:
        a, b = rng.uniform(5, 120), rng.uniform(120, 235)
        first, second = (q.low, q.high) if q.close >= q.open else (q.high, q.low)
        points = [(0, q.open), (a, first), (b, second), (CLOSE_MINUTE, q.close)]
    points.sort(key=lambda p: p[0])
    return points


def down_seal_time(q):
    """When a limit-down sealed: where its path reaches the limit, the one time every page shows for it."""
    return clock_at(path_of(q)[2][0], int(q.stock.code) % 60)


def price_at(q, clock):
    """The stock's price at a clock time of its day."""
    m = minute_of(clock)
    points = path_of(q)
    for (m0, p0), (m1, p1) in zip(points, points[1:]):
        if m0 <= m <= m1:
            p = p0 if m1 == m0 else p0 + (p1 - p0) * (m - m0) / (m1 - m0)
            return min(q.high, max(q.low, cents(p)))
    return q.close


def change_at(q, clock):
    return round((price_at(q, clock) - q.prev) / q.prev * 100, 2)


def wan_text(yuan):
    return '%.2f亿' % (yuan / 1e8) if abs(yuan) >= 1e8 else '%.0f万' % (yuan / 1e4)


def benchmark(day):
    """The day's change of the market as the exchanges measure a stock's deviation: the main boards' mean."""
    qs = [q for q in M.quotes[day].values() if q.stock.board == 'main']
    return sum(q.change for q in qs) / len(qs)


# The exchanges' rule of an abnormal move: the deviation of the closes summed over three days, by board.
DEVIATION = {'main': 20, 'st': 12, 'chinext': 30, 'star': 30, 'bj': 40}


def deviation(day, code, days):
    """A stock's deviation from the market summed over `days` days up to `day`."""
    total, d = 0.0, day
    for _ in range(days):
        if d is None:
            break
        total += M.quote(d, code).change - benchmark(d)
        d = M.previous_day(d)
    return total


# ---- Page 22: the intraday radar and the deviation lists ----
def radar_events(day):
    out = []
    for q in M.quotes[day].values():
        s = q.stock
        rng = rng_for(day, s.code, 'radar')
        if q.state == 'up':
            out.append((q.first_time, s, '封涨停', q.board_text,
                        '%s涨停，封单%s' % ('一字' if q.first_time == '09:25:00' else q.first_time[:5] + '首封',
                                          wan_text(q.seal_amount))))
        elif q.state == 'broken':
            out.append((q.first_time, s, '冲击涨停', '', '触及涨停价%.2f' % q.up_price))
            broke = break_time(q)
            out.append((broke, s, '炸板', '', '涨停打开，现价%.2f' % price_at(q, broke)))
        elif q.state == 'down':
            t = down_seal_time(q)
            out.append((t, s, '封跌停', '', '跌停价%.2f' % q.down_price))
        elif abs(q.change) >= q.stock.limit * 0.3 and rng.random() < 0.5:
            t = clock_at(rng.uniform(10, 230), rng.randint(0, 59))
            before = clock_at(max(0, minute_of(t) - 5))
            move = (price_at(q, t) - price_at(q, before)) / q.prev * 100
            if abs(move) < 1:
                continue
            status = '快速拉升' if move > 0 else '快速下跌'
            out.append((t, s, status, '', '5分钟%s%.2f%%，现价%.2f' % ('涨幅' if move > 0 else '跌幅', move,
                                                                      price_at(q, t))))
    out.sort(key=lambda e: (e[0], e[1].code), reverse=True)
    return out[:80]


def radar_reply(day):
    return {'date': day, 'list': [{'stockid': s.code, 'stock_name': s.name, 'time': epoch(day, t), 'status': status,
                                   'LBstatus': boards, 'content': text} for t, s, status, boards, text in
                                  radar_events(day)]}


def deviation_entries(day):
    """Stocks near or over the abnormal-move line: today's line (two days before and today) and tomorrow's (the
    last two days and tomorrow), each with the change and price that reach it."""
    index, many = [], []
    for q in M.quotes[day].values():
        s = q.stock
        line = DEVIATION[s.board]
        before = deviation(M.previous_day(day), s.code, 2)
        today = q.change - benchmark(day)
        three = before + today
        need_today = line - before + benchmark(day)
        two = deviation(day, s.code, 2)
        need_tomorrow = line - two + benchmark(day)
        days = 3
        text = '连续三个交易日内收盘价格涨幅偏离值累计达到%d%%' % line
        if 0 < need_today <= s.limit and q.change >= need_today - 4:
            price = cents(q.prev * (1 + need_today / 100))
            index.append([s.code, s.name, 0, '', q.change, days, round(three, 2), text, round(need_today, 2), '', '',
                          price])
        elif 0 < need_tomorrow <= s.limit * 0.8:
            price = cents(q.close * (1 + need_tomorrow / 100))
            index.append([s.code, s.name, 1, '', q.change, days, round(two, 2), text, round(need_tomorrow, 2), '', '',
                          price])
        if three >= line * 0.5:
            n = sum(1 for d in (day, M.previous_day(day)) if d and deviation(d, s.code, 3) >= DEVIATION[s.board])
            status = '已异动' if three >= line else ('临近异动' if need_tomorrow <= 5 else '观察')
            # Once moved, the next move counts from today on.
            target = round(max(1.0, min(line - today if three >= line else need_tomorrow, s.limit)), 2)
            many.append([s.code, s.name, '', status, '', max(1, n), round(three, 2),
                         cents(q.close * (1 + target / 100)), round(target, 2), q.close, q.change])
    index.sort(key=lambda e: (-e[4], e[0]))
    many.sort(key=lambda e: (-e[6], e[0]))
    return index[:40], many[:30]


# ---- The day's news: plates that surge, boards that seal, the market at noon and at the close ----
MORNING = [('07:35:12', '央行开展%d亿元7天期逆回购操作', '中国人民银行今日以利率招标方式开展%d亿元7天期逆回购操作，中标利率持平。'),
           ('08:12:40', '两部门发文推动大规模设备更新', '工业和信息化部等两部门联合发文，推动重点行业设备更新和技术改造。'),
           ('08:47:05', '外资机构上调A股评级', '多家外资机构发布报告，上调A股评级，看好科技与消费方向。')]
SOURCES = ['财联社', '证券时报', '上海证券报', '中国证券报', '第一财经']


def news_items(day):
    """(clock, title, body, [stocks]) of a day, newest first."""
    rng = rng_for(day, 'news')
    items = []
    for t, title, body in MORNING:
        n = rng.choice([20, 30, 50, 80, 120])
        items.append((t, title % n if '%d' in title else title, body % n if '%d' in body else body, []))
    market = M.market[day]
    prev = M.previous_day(day)
    index_prev = M.market[prev]['sh_index'] if prev else market['sh_index']
    sh_change = (market['sh_index'] - index_prev) / index_prev * 100
    for plate in M.plates_by_strength(day)[:6]:
        ups = sorted((M.quote(day, c) for c in M.plate_members[plate] if M.quote(day, c).limit_up),
                     key=lambda q: q.first_time)
        if len(ups) < 2:
            continue
        t = max(ups[1].first_time, '09:31:00')
        sealed = [q for q in ups if q.first_time <= t][:3]
        others = sorted((M.quote(day, c) for c in M.plate_members[plate] if not M.quote(day, c).limit_up),
                        key=lambda q: -change_at(q, t))[:2]
        follow = [q for q in others if change_at(q, t) > 2]
        sub = REASONS.get(plate, ['资金流入'])[rng.randrange(len(REASONS.get(plate, ['资金流入'])))]
        body = '%s方向%s拉升，%s涨停' % (plate, '早盘' if t < '11:30:00' else '午后', '、'.join(q.stock.name for q in sealed))
        if follow:
            body += '，%s涨超%d%%' % ('、'.join(q.stock.name for q in follow), int(min(change_at(q, t) for q in follow)))
        body += '，%s受关注。' % sub
        items.append((t, '%s板块异动拉升' % plate, body, [q.stock for q in sealed + follow]))
    for q in M.limit_ups(day, at_least=3)[:3]:
        items.append((max(q.first_time, '09:30:00'), '%s%s' % (q.stock.name, q.board_text),
                      '%s（%s）%s封板，%s%s，封单%s。' % (
                          q.stock.name, q.stock.code, '开盘即' if q.first_time == '09:25:00' else q.first_time[:5],
                          q.board_text, '，' + q.reason.split('+')[-1] + '方向' if q.reason else '',
                          wan_text(q.seal_amount)), [q.stock]))
    noon_up = int(market['up'] * rng.uniform(0.85, 1.1))
    items.append(('11:30:00', '沪指半日%s%.2f%%' % ('涨' if sh_change >= 0 else '跌', abs(sh_change * 0.8)),
                  '沪指半日%s%.2f%%，两市半日成交额%.0f亿元，%d只个股上涨。' % (
                      '涨' if sh_change >= 0 else '跌', abs(sh_change * 0.8), market['amount'] * 0.56 / 1e8, noon_up),
                  []))
    items.append(('15:00:00', '收评：沪指%s%.2f%%' % ('涨' if sh_change >= 0 else '跌', abs(sh_change)),
                  '沪指收报%.2f点，%s%.2f%%；两市成交额%.0f亿元，%d只个股上涨，%d只下跌，%d只涨停。' % (
                      market['sh_index'], '涨' if sh_change >= 0 else '跌', abs(sh_change), market['amount'] / 1e8,
                      market['up'], market['down'], market['limit_up']), []))
    for q in M.of_state(day, 'broken')[:2]:
        t = clock_at(min(239, minute_of(q.last_time) + 15), 23)
        items.append((t, '%s炸板' % q.stock.name, '%s涨停打开，现报%.2f元，%s%.2f%%。' % (
            q.stock.name, price_at(q, t), '涨' if change_at(q, t) >= 0 else '跌', abs(change_at(q, t))), [q.stock]))
    items.sort(key=lambda i: i[0], reverse=True)
    return items


def vrn_news(day):
    rng = rng_for(day, 'vrn news')
    return {'List': [{'Content': '%s：%s' % (title, body), 'Source': rng.choice(SOURCES), 'Time': epoch(day, t),
                      'Stocks': [['', s.code, s.name] for s in stocks]} for t, title, body, stocks in news_items(day)]}


def ths_news(day):
    return {'data': {'list': [{'title': title, 'digest': body, 'ctime': epoch(day, t) + 17}
                              for t, title, body, _ in news_items(day)]}}


def dc_news(day):
    return {'data': {'fastNewsList': [{'title': title, 'summary': body, 'showTime': '%s %s' % (
        day, clock_of(secs_of(t) + 41))} for t, title, body, _ in news_items(day)]}}


# ---- Page 57: the commentary of a day ----
def commentary(day):
    comments = []
    for t, title, body, stocks in news_items(day):
        if t < '09:30:00':
            continue
        rows = [[s.code, s.name, change_at(M.quote(day, s.code), t)] for s in stocks]
        comments.append({'Comment': body, 'Time': epoch(day, t), 'Stock': rows})
    for t, s, status, boards, text in radar_events(day)[:40:4]:
        q = M.quote(day, s.code)
        comments.append({'Comment': '%s%s，%s' % (s.name, status, text), 'Time': epoch(day, t),
                         'Stock': [[s.code, s.name, change_at(q, t)]]})
    comments.sort(key=lambda c: -c['Time'])
    return {'List': comments}


# ---- Page 51: the industry library ----
def industry_library():
    articles = []
    for i, day in enumerate(M.days[:6]):
        for j, plate in enumerate(M.plates_by_strength(day)[:3]):
            if any(a['title'].startswith(plate) for a in articles):
                continue
            qs = sorted((M.quote(day, c) for c in M.plate_members[plate]), key=lambda q: q.rank)[:4]
            subs = REASONS.get(plate, ['业绩改善', '资金回流', '估值修复'])
            articles.append({'title': '%s产业链' % plate, 'create_time': '%s %s' % (day, ['16:35:00', '17:05:00',
                                                                                           '18:20:00'][j]),
                             'content': '%s：%s等环节受关注；核心标的%s。%s板块内%d只涨停。' % (
                                 plate, '、'.join(subs[:3]), '、'.join('%s(%s)' % (q.stock.name, q.stock.code)
                                                                    for q in qs), day[5:].replace('-', '月') + '日',
                                 M.plate_quote(day, plate)['limit_ups']),
                             'imgs': '[]', 'is_top': 1 if i == 0 and j == 0 else 0,
                             'title_red': 1 if i == 0 and j == 1 else 0})
    return {'data': {'result': articles}}


# ---- Page 50: the investment calendar of the demo's month and the next ----
# (date, title, content, plate whose leading stocks the content names, or None)
CALENDAR = [
    ('2024-05-07', '4月外汇储备数据公布', '国家外汇管理局公布4月末外汇储备规模。', None),
    ('2024-05-09', '4月进出口数据公布', '海关总署公布4月进出口数据，关注出口链景气度。', None),
    ('2024-05-11', '4月CPI、PPI数据公布', '国家统计局公布4月居民消费价格与工业生产者出厂价格。', None),
    ('2024-05-15', '中期借贷便利(MLF)操作', '央行开展MLF操作，关注中标利率变化。', None),
    ('2024-05-16', '低空经济产业发展座谈会', '多地推进低空空域管理改革试点，关注整机与运营环节。', '低空经济'),
    ('2024-05-17', '4月国民经济运行数据发布', '国家统计局发布4月工业增加值、社会消费品零售总额与固定资产投资数据。', None),
    ('2024-05-17', '全国房地产工作视频会议', '会议部署切实做好保交房工作，关注地产链政策落地。', '地产基建'),
    ('2024-05-20', '5月贷款市场报价利率(LPR)公布', '1年期与5年期以上LPR报价公布。', None),
    ('2024-05-21', '华为Pura系列新品销售', '华为新品手机开售，关注鸿蒙与消费电子产业链。', '华为概念'),
    ('2024-05-22', '英伟达发布一季度财报', '关注数据中心收入与AI服务器需求，映射算力与光模块产业链。', '光模块'),
    ('2024-05-24', '第七届数字中国建设峰会开幕', '峰会在福州举办，关注数据要素与数字政府建设。', '数据要素'),
    ('2024-05-27', '4月规模以上工业企业利润公布', '国家统计局公布1-4月规模以上工业企业利润。', None),
    ('2024-05-28', '固态电池技术研讨会', '行业协会组织固态电池技术交流，关注电解质与设备环节。', '固态电池'),
    ('2024-05-31', '5月官方制造业PMI公布', '国家统计局公布5月制造业与非制造业采购经理指数。', None),
    ('2024-06-02', '台北国际电脑展开幕', 'AI PC新品集中发布，关注消费电子与算力产业链。', '消费电子'),
    ('2024-06-07', '5月进出口数据公布', '海关总署公布5月进出口数据。', None),
    ('2024-06-11', '苹果全球开发者大会(WWDC)', '关注端侧AI功能发布对消费电子产业链的带动。', '人工智能'),
    ('2024-06-18', '618购物节', '电商平台年中大促收官，关注消费电子与家电销量。', '家电'),
    ('2024-06-19', '陆家嘴论坛开幕', '金融管理部门负责人出席并发表讲话，关注资本市场政策。', '证券'),
    ('2024-06-21', '华为开发者大会(HDC 2024)', '发布鸿蒙新版本与昇腾生态进展，关注华为产业链。', '华为概念'),
    ('2024-06-26', '世界移动通信大会(上海)开幕', '关注5G-A、卫星互联网与通信设备。', '卫星导航'),
]


def calendar(month):
    days = {}
    for date, title, content, plate in CALENDAR:
        if not date.startswith(month):
            continue
        if plate:
            qs = sorted((M.quote(NEWEST, c) for c in M.plate_members[plate]), key=lambda q: q.rank)[:3]
            content += '相关个股：%s。' % '、'.join('%s(%s)' % (q.stock.name, q.stock.code) for q in qs)
        days.setdefault(date, []).append({'title': title, 'content': content})
    return {'data': [{'date': d, 'list': items} for d, items in sorted(days.items())]}


# ---- Page 37: the plate details and the auction list of the live watch ----
def plate_info(day, plate):
    p = M.plate_quote(day, plate)
    return {'List': [M.plate_ids[plate], plate, p['change'], p['rising'], p['members'] - p['rising'], p['limit_ups']]}


def auction_list(day):
    """The call auction of the day's strongest stocks, as the limit-up app lists it."""
    rows = []
    qs = sorted(M.quotes[day].values(), key=lambda q: (-q.auction_change, q.stock.code))[:60]
    for q in qs:
        rng = rng_for(day, q.stock.code, 'auction list')
        # The buy orders of the auction: the largest, the last, the overnight one and the first added.
        final = q.auction_amount * rng.uniform(0.4, 1.6)
        biggest = final * rng.uniform(1.0, 1.8)
        overnight = final * rng.uniform(0.05, 0.5)
        first_add = final * rng.uniform(0.02, 0.3)
        ended = '09:%02d:%02d' % (rng.randint(15, 24), rng.randint(0, 59))
        cells = ['%s#%s' % (q.stock.name, q.stock.code), wan_text(biggest), '%+.2f%%' % q.auction_change,
                 '%+.2f%%' % q.change, wan_text(final), wan_text(overnight), wan_text(first_add), ended,
                 M.plate_of(day, q.stock.code), '%.2f' % q.close, '-', '-', wan_text(q.auction_amount),
                 wan_text(q.float_value)]
        rows.append([{'text': c} for c in cells])
    return {'errcode': '0', 'data': {'stock_list': {'list': rows}}}


# ---- Page 38: the stocks two or more plates share ----
def quote_row(q):
    """A stock of the second quote host's stock lists (the watch lists' refresh): its main buy and sell against its
    amount and its real float (the float without the big holders)."""
    rng = rng_for(q.day, q.stock.code, 'refresh')
    buy = q.amount * rng.uniform(0.15, 0.3) + max(q.main_net, 0)
    sell = buy - q.main_net
    real = real_float(q)
    row = [0] * 32
    row[0], row[1], row[2] = q.stock.code, q.stock.name, '游资' if q.rank % 3 else '机构'
    row[4] = '，'.join(q.stock.plates[:3])
    row[5], row[6], row[7] = q.close, q.change, wan(q.amount)
    row[8] = real_turnover(q)
    row[9] = 0 if q.state in ('up', 'down') else round(rng.uniform(-0.5, 0.8), 2)
    row[10] = wan(real)
    row[11], row[12], row[13] = wan(buy), wan(sell), wan(buy) - wan(sell)
    row[14], row[15], row[16] = (round(buy / q.amount * 100, 2), round(sell / q.amount * 100, 2),
                                 round(q.main_net / q.amount * 100, 2))
    row[17], row[18], row[19] = (round(buy / real * 100, 2), round(sell / real * 100, 2),
                                 round(q.main_net / real * 100, 2))
    row[20], row[21], row[25] = q.change, q.volume_ratio, q.turnover
    row[27], row[28] = wan(q.total_value), wan(q.float_value)
    return row


def intersection_routes(routes, day):
    """The stocks every single plate and every pair of plates that share stocks hold, in the order of popularity,
    and their quotes asked for by those codes. Plates that share no stock answer an empty list."""
    members = {pid: set(M.plate_members[name]) for name, pid, _ in M.plates}
    asked = [(pid,) for pid in members]
    asked += [pair for pair in itertools.permutations(members, 2) if members[pair[0]] & members[pair[1]]]
    lists = set()
    for plates in asked:
        codes = sorted(set.intersection(*(members[p] for p in plates)), key=lambda c: M.quote(day, c).rank)
        lists.add(','.join(codes))
        routes.append({'path': VRN2, 'keys': {'a': 'PlateIntersection', 'Plate': ','.join(plates)},
                       'file': write_reply('bkdj_common_%s.json' % '_'.join(plates), {'StockID': codes, 'errcode': '0'})})
    routes.append({'path': VRN2, 'keys': {'a': 'PlateIntersection'},
                   'file': write_reply('bkdj_common_none.json', {'StockID': [], 'errcode': '0'})})
    for i, codes in enumerate(sorted(lists)):
        routes.append({'path': VRN2, 'keys': {'a': 'RefreshStockList_W8', 'c': 'UserSelectStock', 'StockIDList': codes},
                       'file': write_reply('bkdj_quotes_%03d.json' % i,
                                           {'List': [quote_row(M.quote(day, c)) for c in codes.split(',')]})})
    routes.append({'path': VRN2, 'keys': {'a': 'RefreshStockList_W8', 'c': 'UserSelectStock'},
                   'file': write_reply('bkdj_quotes_none.json', {'List': []})})


# ---- Page 33: every stock's risk scan ----
RISK_ITEMS = [
    ('财务风险', [('资产负债率偏高', 4), ('经营现金流连续为负', 6), ('商誉占净资产比例高', 6), ('应收账款占比高', 3),
              ('存货周转下降', 2), ('业绩预亏', 12), ('扣非净利润下滑', 3), ('毛利率持续下降', 2)]),
    ('股东风险', [('股权质押比例较高', 5), ('大股东减持', 6), ('限售股解禁', 3), ('控股股东变更', 4),
              ('股东户数大增', 2), ('高管离职', 2)]),
    ('市场风险', [('股价异常波动', 3), ('换手率过高', 2), ('融资余额占比高', 2), ('估值偏高', 3), ('主力资金流出', 2),
              ('龙虎榜机构卖出', 2)]),
    ('监管风险', [('立案调查', 30), ('监管问询函', 4), ('交易所警示函', 5), ('信披违规', 8)]),
    ('经营风险', [('诉讼仲裁', 4), ('违规担保', 12), ('审计意见非标', 20), ('客户集中度高', 2), ('原材料涨价', 2),
              ('重大合同终止', 5)]),
    ('公司治理', [('关联交易频繁', 3), ('会计师事务所变更', 3), ('募投项目延期', 2), ('分红不达标', 2), ('董事会换届', 1),
              ('独董辞职', 2)]),
]


def risk_reply(code):
    """The items of one stock, triggered by its figures (the market items) or by the draw of its own (the filed
    ones): most stocks hold a few, a big cap fewer."""
    rng = rng_for(code, 'risk')
    q = M.quote(NEWEST, code)
    s = M.stock(code)
    big = q.float_value > 1000e8
    market = {'股价异常波动': abs(deviation(NEWEST, code, 3)) >= DEVIATION[s.board] * 0.6,
              '换手率过高': q.turnover >= 15, '主力资金流出': q.main_net < -0.05 * q.amount,
              '估值偏高': s.board in ('star', 'chinext') and rng.random() < 0.4}
    base = 0.02 if big else (0.09 if 'ST' in s.name else 0.055)
    groups, hits = [], 0
    for group, items in RISK_ITEMS:
        rows = []
        for lx, fs in items:
            trig = market[lx] if lx in market else rng.random() < base * (2.2 if fs <= 3 else 1 if fs <= 6 else 0.35)
            hits += int(trig)
            rows.append({'trig': int(trig), 'lx': lx, 'fs': fs})
        groups.append({'name': group, 'rows': rows})
    if not hits and rng.random() < 0.85:
        # Nearly every stock has some item: one of the light ones.
        light = [row for group in groups for row in group['rows'] if row['fs'] <= 3]
        rng.choice(light)['trig'] = 1
        hits = 1
    total = sum(len(items) for _, items in RISK_ITEMS)
    return {'num': hits, 'total': total, 'data': groups}


# ---- Page 44: the fund flow of the whole market and the big orders of a stock ----
def flow_entry(q):
    rng = rng_for(q.day, q.stock.code, 'flow')
    main = q.main_net
    huge = round(main * rng.uniform(0.45, 0.85), 0)
    large = main - huge
    medium = round(-main * rng.uniform(0.3, 0.7), 0)
    small = -main - medium
    f13 = {'SH': 1, 'SZ': 0, 'BJ': 0}[q.stock.market]

    def ratio(x):
        return round(x / q.amount * 100, 2)
    return {'f1': 2, 'f2': q.close, 'f3': q.change, 'f12': q.stock.code, 'f13': f13, 'f14': q.stock.name,
            'f62': main, 'f184': ratio(main), 'f66': huge, 'f69': ratio(huge), 'f72': large, 'f75': ratio(large),
            'f78': medium, 'f81': ratio(medium), 'f84': small, 'f87': ratio(small),
            'f124': epoch(q.day, '15:00:00'), 'f204': '-', 'f205': '-'}


def big_orders(q):
    """A stock's big orders of the day, newest first: kind, code, lots, amount, price and time."""
    rng = rng_for(q.day, q.stock.code, 'orders')
    out = []
    for _ in range(30):
        t = clock_at(rng.uniform(0, 239.9), rng.randint(0, 59))
        price = price_at(q, t)
        lots = max(1, int(rng.expovariate(1 / 60) * max(1.0, 200 / price)))
        kind = rng.choice('1234') if q.state not in ('up', 'down') or t < q.first_time else (
            '3' if q.state == 'up' else '1')
        out.append([kind, q.stock.code, lots, int(round(lots * 100 * price)), '%.2f' % price, '%s %s' % (q.day, t)])
    out.sort(key=lambda o: o[5], reverse=True)
    return {'List': out}


# ---- Page 45: the highlights and the loss effect of a day ----
TAGS = {'up': '涨停', 'broken': '炸板', 'down': '跌停'}


def highlights(day):
    out = []
    for q in M.quotes[day].values():
        s = q.stock
        plate = M.plate_of(day, s.code)
        if q.state == 'up' and (q.boards >= 2 or plate in [p for p in M.plates_by_strength(day)[:4]]):
            t = q.first_time
            detail = '%s%s，%s' % (plate, '龙头' + q.board_text if q.boards >= 2 else '方向首板', q.reason.split('+')[-1])
            out.append((t, s, '连板' if q.boards >= 2 else '首板', plate, detail, change_at(q, t)))
        elif q.state == 'broken' and q.change < q.stock.limit * 0.5:
            t = break_time(q)
            out.append((t, s, TAGS[q.state], plate, '%s分歧，%s开板回落' % (plate, t[:5]), change_at(q, t)))
        elif q.state == 'down':
            t = down_seal_time(q)
            out.append((t, s, TAGS[q.state], plate, '%s补跌，封死跌停' % plate, change_at(q, t)))
    out.sort(key=lambda e: (e[0], e[1].code))
    return {'List': [{'StockList': [[s.code, s.name, change]], 'TimeMin': epoch(day, t), 'TagName': tag,
                      'ZSName': plate, 'Detail': detail} for t, s, tag, plate, detail, change in out]}


def loss_effect(day):
    """The day's worst falls from the high: drawdown (close against high) in percent."""
    qs = sorted(M.quotes[day].values(), key=lambda q: ((q.close - q.high) / q.high, q.stock.code))[:30]
    return {'List': [[q.stock.code, q.stock.name, '%.2f%%' % q.change, round((q.close - q.high) / q.high * 100, 2),
                      0, 0, M.plate_of(day, q.stock.code)] for q in qs]}


def main():
    remove_files(PREFIXES)
    routes = []
    route = route_adder(routes)

    day = NEWEST
    # Page 22.
    route(VRN2, {'a': 'Radar'}, radar_reply(day), 'news_radar.json')
    index, many = deviation_entries(day)
    route(VRN, {'a': 'GetPianLiZhi_Index'}, {'List': index}, 'news_deviation_index.json')
    route(VRN, {'a': 'GetPianLiZhi_Many'}, {'List': many}, 'news_deviation_many.json')
    # Page 57: live and each day's commentary.
    route(VRN2, {'a': 'ZhiBoContent'}, commentary(day), 'news_commentary_live.json')
    day_routes(routes, VRN, {'a': 'ZhiBoContent'}, 'Date', 'news_commentary', commentary)
    # Page 52.
    route(VRN, {'c': 'PCNewsFlash'}, vrn_news(day), 'news_vrn.json')
    route('/pclient/news/push/stock/1.json', {}, ths_news(day), 'news_ths.json')
    route('/comm/web/getFastNewsList', {}, dc_news(day), 'news_dc.json')
    # Page 51.
    route('/jystock-app/api/v1/industry/list', {}, industry_library(), 'news_industry.json')
    # Page 50: the month of the day asked for and the next.
    for month in ('2024-05', '2024-06'):
        route('/jystock-app/api/v1/timeline/list', {'$body': '"%s"' % month}, calendar(month),
              'news_calendar_%s.json' % month)
    # Page 37.
    route('/lhbapp/zhangting/index', {}, auction_list(day), 'ssdp_auction.json')
    for plate, pid, _ in M.plates:
        route(VRN2, {'a': 'GetPlate_Info_QJ', 'PlateID': pid}, plate_info(day, plate), 'ssdp_plate_info_%s.json' % pid)
    route(VRN2, {'a': 'GetPlate_Info_QJ'}, {'List': []}, 'ssdp_plate_info_none.json')
    # Page 38: the quotes of the stocks in common, asked for by their codes.
    intersection_routes(routes, day)
    # Page 33.
    for code in M.codes:
        route('/site/pcwebcall_static/bxb/json/%s.json' % code, {}, risk_reply(code), 'risk_%s.json' % code)
    # Page 44: the whole market by change in pages of 100, then an empty page; each stock's big orders.
    flows = [flow_entry(q) for q in M.by_change(day)]
    for page in range(len(flows) // 100 + 2):
        route('/api/qt/clist/get', {'pn': str(page + 1)},
              {'rc': 0, 'rt': 6, 'svr': 1, 'lt': 1, 'full': 1,
               'data': {'total': len(flows), 'diff': flows[page * 100:page * 100 + 100]}},
              'fundflow_list_p%d.json' % (page + 1))
    for code in M.codes:
        route(VRN, {'a': 'GetMainMonitor_w30', 'StockID': code}, big_orders(M.quote(day, code)),
              'fundflow_orders_%s.json' % code)
    # Page 45: live and each day's.
    for host in (VRN, VRN2):
        route(host, {'a': 'GetPMSL_PMLD', 'c': 'FuPanLa'}, highlights(day),
              'sentiment_pmsl_highlights%s.json' % ('_live' if host == VRN2 else ''))
        route(host, {'a': 'GetPMSL_KQXY', 'c': 'FuPanLa'}, loss_effect(day),
              'sentiment_pmsl_loss%s.json' % ('_live' if host == VRN2 else ''))
    day_routes(routes, VRN, {'a': 'GetPMSL_PMLD', 'c': 'FuPanLa'}, 'Date', 'sentiment_pmsl_highlights', highlights)
    day_routes(routes, VRN, {'a': 'GetPMSL_KQXY', 'c': 'FuPanLa'}, 'Date', 'sentiment_pmsl_loss', loss_effect)
    # The calendar written by hand that these replace.
    with open(ROUTES, encoding='utf-8') as f:
        kept = [r for r in json.load(f) if r.get('file') not in ('news/demo_tzrl.json', 'news/demo_tzrl_next.json')]
    with open(ROUTES, 'w', encoding='utf-8') as f:
        json.dump(kept, f, ensure_ascii=False, indent=1)
        f.write('\n')
    replace_routes(PREFIXES, routes)


if __name__ == '__main__':
    main()
