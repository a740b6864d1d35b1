#!/usr/bin/env python3
"""The demo's one writer and its limit-up, ladder and popularity replies.

Every demo reply is written from the market model (tools/demo_model.py) by a small function per reply shape; this
module holds the shared writer (`write_reply`, `replace_routes`, `day_routes`) and the shapes of the limit-up pools,
board ladders, broken and limit-down pools and popularity lists. A route whose request names a day gets one route per
demo day with that day's reply, and one without the day that answers with the newest day. Run every generator with

    python3 tools/gen_demo.py
"""
import json
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from demo_model import NEWEST, epoch, model  # noqa: E402

# The folder the demo is written into (tools/gen_demo.py sets it): its routes file and demo/ with the replies.
ROOT = os.environ.get('DEMO_DATA') or os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'build',
                                                   'demo-data')
ROUTES = os.path.join(ROOT, 'demo-routes.json')
OUT = 'demo'
M = model()
# The demo's stock file (the whole market as pages 26, 33 and 35 go through it): every model stock.
STOCKS = [(c, M.name(c)) for c in M.codes]
# Every file this module writes starts with this; its routes are the ones it replaces.
PREFIXES = ('pool_',)
VRN = '/w1/api/index.php'
VRN2 = '/quote2/w1/api/index.php'


def write_reply(name, value, prefix=''):
    """Writes a reply made for the demo as compact JSON into demo/ and returns its route's file. A prefix wraps it
    as JSONP ("callback(" ... ")")."""
    body = json.dumps(value, ensure_ascii=False, separators=(',', ':'))
    with open(os.path.join(ROOT, OUT, name), 'w', encoding='utf-8') as f:
        f.write(prefix + body + ')' if prefix else body)
    return OUT + '/' + name


def replace_routes(prefixes, routes):
    """Puts `routes` in place of the routes whose file's name starts with one of `prefixes`: those a generator wrote
    before. Every other route stays as it is."""
    with open(ROUTES, encoding='utf-8') as f:
        kept = [r for r in json.load(f) if not os.path.basename(r.get('file', '')).startswith(prefixes)]
    with open(ROUTES, 'w', encoding='utf-8') as f:
        json.dump(kept + routes, f, ensure_ascii=False, indent=1)
        f.write('\n')


def remove_files(prefixes):
    folder = os.path.join(ROOT, OUT)
    for name in os.listdir(folder):
        if name.startswith(prefixes):
            os.remove(os.path.join(folder, name))


def route_adder(routes):
    """route(path, keys, value, name): writes the reply and adds its route to routes."""
    def route(path, keys, value, name):
        routes.append({'path': path, 'keys': keys, 'file': write_reply(name, value)})
    return route


def day_routes(routes, path, keys, date_key, name, make, date_form=lambda d: d, prefix=''):
    """One route per demo day (its date in `date_key` of the request) and one without the date for the newest day;
    `make(day)` gives the day's reply."""
    for day in M.days if date_key else [NEWEST]:
        file = write_reply('%s_%s.json' % (name, day), make(day), prefix)
        if date_key:
            routes.append({'path': path, 'keys': dict(keys, **{date_key: date_form(day)}), 'file': file})
        if day == NEWEST:
            routes.append({'path': path, 'keys': dict(keys), 'file': file})


def wan(value):
    return int(round(value))


def real_share(code):
    """The share of a stock's float that trades, without its big holders: one figure per stock."""
    return random.Random('real|' + code).uniform(0.45, 0.8)


def real_float(q):
    """实际流通: the float without the big holders, the same on every page."""
    return q.float_value * real_share(q.stock.code)


def real_turnover(q):
    """实际换手: the day's amount against the real float, in percent."""
    return round(q.amount / real_float(q) * 100, 2)


def rng_for(*parts):
    return random.Random('|'.join(str(p) for p in parts))


def analysis(q):
    """A limit-up's analysis: the day's reason and the stock's place in its plate."""
    plate = M.plate_of(q.day, q.stock.code)
    members = [M.quote(q.day, c) for c in M.plate_members[plate]]
    ups = sum(1 for x in members if x.limit_up)
    return '%s：%s，板块内%d只涨停；%s%s，流通市值%.0f亿。' % (
        q.reason.split('+')[0], q.reason.split('+')[-1], ups, q.board_text or '炸板', '，一字封板' if
        q.first_time == '09:25:00' else '，%s首封' % q.first_time[:5], q.float_value / 1e8)


def plate_count(q):
    plate = M.plate_of(q.day, q.stock.code)
    return sum(1 for c in M.plate_members[plate] if M.quote(q.day, c).limit_up)


# The ladders of the first quote host (page 1) and the board-ladder page (47): one rung per request.
def rung(day, pid):
    return M.limit_ups(day, at_least=5) if pid == 5 else M.limit_ups(day, boards=pid)


def lbtt_row(q):
    row = [0] * 20
    row[0], row[1] = q.stock.code, q.stock.name
    row[4] = epoch(q.day, q.first_time)
    row[5] = q.reason.split('+')[0]
    row[6], row[8], row[11] = wan(q.seal_amount), wan(q.main_net), wan(q.amount)
    row[12] = '、'.join(q.stock.plates)
    row[18] = q.board_text
    row[19] = plate_count(q)
    return row


def ltjj_limit_row(q):
    row = [0] * 15
    row[0], row[1] = q.stock.code, q.stock.name
    row[4] = epoch(q.day, q.first_time)
    row[5] = q.reason.split('+')[0]
    row[13] = wan(real_float(q))
    row[14] = plate_count(q)
    return row


def broken_rung(day, pid):
    """The day's failed tries at board pid (5: five and more): stocks that touched their limit and did not close
    there, or that did not seal again after pid - 1 boards."""
    prev = M.previous_day(day)
    out = []
    for q in M.quotes[day].values():
        before = M.quote(prev, q.stock.code).boards if prev else 0
        tried = q.state == 'broken' or (before >= 1 and not q.limit_up)
        if tried and (before + 1 >= 5 if pid == 5 else before + 1 == pid):
            out.append(q)
    return sorted(out, key=lambda q: (-q.change, q.stock.code))


def ltjj_broken_row(q):
    row = [0] * 12
    row[0], row[1] = q.stock.code, q.stock.name
    row[4] = q.close
    row[5] = q.change
    row[6] = M.plate_of(q.day, q.stock.code)
    row[11] = wan(real_float(q))
    return row


# Page 24: the live pool of the second quote host and the history list.
def vrnzt_live_row(q):
    row = [0] * 17
    row[0], row[1] = q.stock.code, q.stock.name
    row[5] = q.reason.split('+')[0]
    row[6], row[7] = wan(q.seal_amount), wan(q.seal_amount * 1.6)
    row[8], row[11] = wan(q.main_net), wan(q.amount)
    row[13] = wan(real_float(q))
    row[14] = real_turnover(q)
    row[15] = q.boards
    row[16] = plate_count(q)
    return row


def vrnzt_history_row(q):
    row = [0] * 28
    row[0], row[1] = q.stock.code, q.stock.name
    row[6] = epoch(q.day, q.first_time)
    row[8] = wan(q.seal_amount)
    row[9] = q.board_text
    row[12], row[13] = wan(q.main_net), wan(q.amount)
    row[14], row[15] = real_turnover(q), wan(real_float(q))
    row[16] = q.reason.split('+')[0]
    row[23] = wan(q.seal_amount * 1.6)
    row[25] = epoch(q.day, q.last_time)
    row[26] = M.plate_ids[M.plate_of(q.day, q.stock.code)]
    row[27] = plate_count(q)
    return row


def share(part, whole):
    return round(part / whole * 100, 2) if whole else 0


def vrn_stock_row(q, plate=None, leader=''):
    """A stock of the first quote host's stock lists (plate members, yesterday's limit-ups, the whole market)."""
    rng = rng_for(q.day, q.stock.code, 'vrn')
    row = [0] * 60
    row[0], row[1], row[2] = q.stock.code, q.stock.name, '游资' if q.rank % 3 else '机构'
    row[4] = plate or M.plate_of(q.day, q.stock.code)
    row[5], row[6] = q.close, q.change
    row[7] = wan(q.amount)
    row[8] = real_turnover(q)
    row[9] = round(rng.uniform(-0.6, 0.8), 2) if not q.limit_up else 0
    row[10] = wan(real_float(q))
    buy = q.amount * 0.2 + max(q.main_net, 0)
    row[11], row[12] = wan(buy), wan(buy - q.main_net)
    row[13] = row[11] - row[12]
    # The main force's buy, sell and net as shares of the day's amount (买成, 卖成, 净成占比).
    row[14], row[15] = share(buy, q.amount), share(buy - q.main_net, q.amount)
    row[16] = round(row[14] - row[15], 2)
    row[19] = round(q.main_net / q.amount * 100, 2)
    row[20] = q.change
    row[21] = q.volume_ratio
    row[23] = q.board_text
    row[24] = leader
    row[28], row[29] = wan(q.seal_amount), wan(q.seal_amount * 1.6)
    row[34] = round(rng.uniform(0.5, 8), 2)
    row[35] = wan(q.auction_amount)
    row[36] = q.auction_change
    row[37], row[38] = wan(q.total_value), wan(q.float_value)
    row[40] = rng.randint(0, 6) if leader else 0
    row[50] = wan(q.main_net * 0.6)
    row[58] = int(200000 / q.rank)
    row[59] = rng.randint(-30, 30)
    return row


# Page 2: yesterday's limit-ups as they trade today.
def zrzt_row(q):
    prev = M.quote(M.previous_day(q.day), q.stock.code)
    row = vrn_stock_row(q, M.plate_of(prev.day, q.stock.code))
    row[23] = prev.board_text
    row[50] = wan(q.seal_amount)
    return row


# Page 39: the limit-ups of the day in their plates.
def fplztyy_reply(day):
    groups = {}
    for q in M.limit_ups(day):
        groups.setdefault(M.plate_of(day, q.stock.code), []).append(q)
    out = []
    for plate, qs in sorted(groups.items(), key=lambda g: -len(g[1])):
        rows = []
        for q in qs:
            row = [0] * 18
            row[0], row[1] = q.stock.code, q.stock.name
            row[6] = epoch(day, q.first_time)
            row[9] = q.board_text
            row[11] = '、'.join(q.stock.plates)
            row[12], row[13] = wan(q.main_net), wan(q.amount)
            row[14], row[15] = real_turnover(q), wan(real_float(q))
            row[16] = q.reason.split('+')[-1]
            row[17] = analysis(q)
            rows.append(row)
        first = min(q.first_time for q in qs)
        out.append({'GroupStr': first[:5], 'ZSName': plate, 'num': len(qs), 'StockList': rows})
    return {'list': out}


# Pages 29 and 9: Xuangubao's pools.
def xgb_symbol(stock):
    return stock.code + ('.SS' if stock.market == 'SH' else '.' + stock.market)


def xgb_plates(q):
    """Xuangubao names a surge by its narrow theme (the second part of the reason) before the broad plates, so its
    pool groups the day's limit-ups in its own way."""
    plates = [p for p in q.stock.plates]
    first = M.plate_of(q.day, q.stock.code)
    plates.sort(key=lambda p: p != first)
    theme = q.reason.split('+')[-1]
    return {'stock_reason': analysis(q), 'related_plates': [{'plate_name': theme, 'plate_reason': first}] + [
        {'plate_name': p, 'plate_reason': theme if p == first else ''} for p in plates[:2] if p != theme]}


def xgbzt_entry(q):
    return {'symbol': xgb_symbol(q.stock), 'stock_chi_name': q.stock.name, 'limit_up_days': q.boards,
            'price': q.close, 'change_percent': round(q.change / 100, 4),
            'buy_lock_volume_ratio': round(q.seal_amount / max(1, q.float_value), 4),
            'turnover_ratio': round(q.turnover / 100, 4), 'non_restricted_capital': q.float_value,
            'total_capital': q.total_value, 'first_limit_up': epoch(q.day, q.first_time),
            'last_limit_up': epoch(q.day, q.last_time), 'break_limit_up_times': q.open_times,
            'surge_reason': xgb_plates(q)}


def break_time(q):
    """When a broken board opened for the last time, a while after its last seal: the one time every page shows for
    it (the broken pool, the radar, the highlights)."""
    rng = rng_for(q.day, q.stock.code)
    h, m, s = (int(x) for x in q.last_time.split(':'))
    secs = min(h * 3600 + m * 60 + s + rng.randint(60, 1800), 14 * 3600 + 59 * 60)
    if 11 * 3600 + 30 * 60 < secs < 13 * 3600:
        secs = 13 * 3600 + secs % 600
    return '%02d:%02d:%02d' % (secs // 3600, secs // 60 % 60, secs % 60)


def zhaban_entry(q):
    prev = M.previous_day(q.day)
    broke = break_time(q)
    return {'symbol': xgb_symbol(q.stock), 'stock_chi_name': q.stock.name, 'price': q.close,
            'change_percent': round(q.change / 100, 4), 'turnover_ratio': round(q.turnover / 100, 4),
            'non_restricted_capital': q.float_value, 'total_capital': q.total_value,
            'first_limit_up': epoch(q.day, q.first_time), 'last_limit_up': epoch(q.day, q.last_time),
            'last_break_limit_up': epoch(q.day, broke), 'break_limit_up_times': q.open_times,
            'yesterday_limit_up_days': M.quote(prev, q.stock.code).boards if prev else 0,
            'surge_reason': {'stock_reason': '冲板未封，%s首次触板' % q.first_time[:5], 'related_plates': [
                {'plate_name': M.plate_of(q.day, q.stock.code), 'plate_reason': q.reason.split('+')[-1]}]}}


# Page 8: Tonghuashun's pool.
def ztb_entry(q):
    return {'code': q.stock.code, 'name': q.stock.name, 'latest': q.close, 'change_rate': q.change,
            'turnover_rate': q.turnover, 'order_amount': wan(q.seal_amount), 'currency_value': q.float_value,
            # The seal in shares, and the share of the stock's tries at its limit that closed there.
            'order_volume': wan(q.seal_amount / q.close) if q.close else 0,
            'limit_up_suc_rate': round(rng_for(q.day, q.stock.code, 'seal rate').uniform(0.35, 0.95), 4),
            'first_limit_up_time': str(epoch(q.day, q.first_time)),
            'last_limit_up_time': str(epoch(q.day, q.last_time)), 'open_num': q.open_times,
            'high_days': q.board_text, 'reason_type': q.reason, 'limit_up_type': '一字板' if
            q.first_time == '09:25:00' else '换手板'}


# Page 10: East Money's limit-down pool (prices in thousandths, clock times as hhmmss).
def dtb_entry(q):
    from gen_demo_news import down_seal_time
    rng = rng_for(q.day, q.stock.code, 'dt')
    t = down_seal_time(q)
    return {'c': q.stock.code, 'n': q.stock.name, 'p': int(round(q.close * 1000)), 'zdp': q.change,
            'hs': q.turnover, 'fund': wan(q.seal_amount or q.amount * 0.05), 'lbt': int(t.replace(':', '')),
            'amount': wan(q.amount), 'ltsz': q.float_value, 'tshare': q.total_value, 'oc': rng.randint(0, 3),
            'days': 1, 'hybk': q.stock.industry}


# Page 54: Cailian's pool by plate.
def clszt_reply(day):
    out = []
    for plate in M.plates_by_strength(day)[:8]:
        qs = [q for q in M.limit_ups(day) if plate in q.stock.plates]
        if not qs:
            continue
        out.append({'secu_name': plate, 'plate_stock_up_num': len(qs), 'stock_list': [
            {'secu_code': q.stock.prefixed(), 'secu_name': q.stock.name, 'last_px': q.close,
             'change': round(q.change / 100, 4), 'time': '%s %s' % (day, q.first_time),
             'cmc': q.float_value, 'up_num': q.board_text,
             'up_reason': '%s|%s' % (q.reason.split('+')[-1], analysis(q))} for q in qs]})
    return {'code': 200, 'data': {'plate_stock': out}}


# Page 36: the reasons of every limit-up.
def agztyy_reply(day):
    return {'data': [{'code': q.stock.code, 'name': q.stock.name, 'reason': q.reason, 'detail': analysis(q)}
                     for q in M.limit_ups(day)], 'updateTime': day + ' 16:30'}


# Page 23 and 16: community fields of the day's limit-ups; the community writes a code behind its market letters.
def action_info(q):
    return {'price': int(round(q.close * 100)), 'num': q.board_text, 'shares_range': int(round(q.change * 100)),
            'time': q.first_time, 'expound': '%s\n1、%s\n2、%s' % (q.reason, analysis(q), '所属' + '、'.join(q.stock.plates))}


def yzydjx_reply(day):
    return {'errCode': '0', 'data': [{'code': q.stock.prefixed(), 'name': q.stock.name, 'article': {'action_info': action_info(q)}}
                                     for q in M.limit_ups(day)]}


FIELD_IDS = {'连板': '800001', 'ST板块': '800002'}
FIELD_REASONS = {'连板': '连续涨停，情绪高标', 'ST板块': '摘帽预期'}


def community_field(q):
    """The community's field of a limit-up: its own 连板 and ST fields before the plates."""
    if 'ST' in q.stock.name:
        return 'ST板块'
    if q.boards >= 2:
        return '连板'
    return M.plate_of(q.day, q.stock.code)


def jcydjx_reply(day):
    groups = {}
    for q in M.limit_ups(day):
        groups.setdefault(community_field(q), []).append(q)
    fields = [{'name': '总览', 'date': day, 'reason': '', 'count': M.count(day, 'up'), 'list': []}]
    for plate, qs in sorted(groups.items(), key=lambda g: -len(g[1])):
        field_id = M.plate_ids.get(plate) or FIELD_IDS[plate]
        reason = FIELD_REASONS.get(plate) or qs[0].reason.split('+')[-1]
        fields.append({'action_field_id': 'f%s%s' % (day.replace('-', ''), field_id), 'name': plate,
                       'date': day, 'reason': reason, 'count': len(qs),
                       'list': [{'code': q.stock.prefixed(), 'name': q.stock.name, 'article': {'action_info': action_info(q)}}
                                for q in qs]})
    return {'data': fields}


# Page 34's and page 3's popularity lists: unique ranks, the hottest first.
def hot(day, n=60):
    return M.by_rank(day)[:n]


def main():
    remove_files(PREFIXES + ('gen_',))
    routes = []
    for pid in range(1, 6):
        def ladder(day, pid=pid):
            return {'info': [[lbtt_row(q) for q in rung(day, pid)], day], 'errcode': '0'}

        def limit(day, pid=pid):
            return {'info': [[ltjj_limit_row(q) for q in rung(day, pid)]], 'errcode': '0'}

        def broken(day, pid=pid):
            return {'info': [[ltjj_broken_row(q) for q in broken_rung(day, pid)]], 'errcode': '0'}

        def live(day, pid=pid):
            return {'info': [vrnzt_live_row(q) for q in rung(day, pid)]}
        day_routes(routes, VRN, {'a': 'DailyLimitPerformance', 'st': '500', 'PidType': str(pid)}, 'Day',
                   'pool_lbtt_p%d' % pid, ladder)
        day_routes(routes, VRN, {'a': 'DailyLimitPerformance', 'c': 'HisHomeDingPan', 'PidType': str(pid)}, 'Day',
                   'pool_lbtt_prev_p%d' % pid, ladder)
        day_routes(routes, VRN, {'a': 'DailyLimitPerformance', 'st': '2000', 'c': 'HomeDingPan', 'PidType': str(pid)},
                   'Day', 'pool_ltjj_p%d' % pid, limit)
        day_routes(routes, VRN, {'a': 'DailyLimitPerformance2', 'PidType': str(pid)}, 'Day',
                   'pool_ltjj_broken_p%d' % pid, broken)
        day_routes(routes, VRN2, {'a': 'DailyLimitPerformance', 'st': '2000', 'c': 'HomeDingPan', 'PidType': str(pid)},
                   None, 'pool_vrnzt_live_p%d' % pid, live)
    day_routes(routes, VRN, {'a': 'HisDaBanList', 'Index': '0'}, 'Day', 'pool_vrnzt_history',
               lambda d: {'list': [vrnzt_history_row(q) for q in M.limit_ups(d)]})
    day_routes(routes, VRN, {'a': 'ZhiShuStockList_W8', 'Index': '0'}, 'Date', 'pool_zrzt',
               lambda d: {'list': [zrzt_row(M.quote(d, q.stock.code)) for q in M.limit_ups(M.previous_day(d))]
                          if M.previous_day(d) else []})
    day_routes(routes, VRN2, {'a': 'GetPlateInfo_w38'}, None, 'pool_fplztyy_live', fplztyy_reply)
    day_routes(routes, VRN, {'a': 'GetPlateInfo_w38'}, 'Date', 'pool_fplztyy', fplztyy_reply)
    day_routes(routes, '/api/pool/detail', {'pool_name': 'limit_up'}, 'date', 'pool_xgbzt',
               lambda d: {'code': 20000, 'message': 'OK', 'data': [xgbzt_entry(q) for q in M.limit_ups(d)]})
    day_routes(routes, '/api/pool/detail', {'pool_name': 'limit_up_broken'}, 'date', 'pool_zhaban',
               lambda d: {'code': 20000, 'message': 'OK', 'data': [zhaban_entry(q) for q in M.of_state(d, 'broken')]})
    day_routes(routes, '/dataapi/limit_up/limit_up_pool', {'page': '1'}, 'date', 'pool_ztb',
               lambda d: {'status_code': 0, 'data': {'page': {'page': 1, 'limit': 200, 'total': M.count(d, 'up')},
                                                     'info': [ztb_entry(q) for q in M.limit_ups(d)]}},
               lambda d: d.replace('-', ''))
    # The pools ask for the page after their last one; the services answer it with an empty page.
    routes.append({'path': '/dataapi/limit_up/limit_up_pool', 'keys': {},
                   'file': write_reply('pool_ztb_after_last.json',
                                       {'status_code': 0, 'data': {'page': {'page': 2, 'limit': 200}, 'info': []}})})
    routes.append({'path': VRN, 'keys': {'a': 'HisDaBanList'},
                   'file': write_reply('pool_vrnzt_history_after_last.json', {'list': []})})
    day_routes(routes, '/getTopicDTPool', {'Pageindex': '0'}, 'date', 'pool_dtb',
               lambda d: {'rc': 0, 'data': {'tc': M.count(d, 'down'), 'pool': [
                   dtb_entry(q) for q in M.of_state(d, 'down')]}},
               lambda d: d.replace('-', ''), prefix='callbackdata5474025(')
    day_routes(routes, '/v2/quote/a/plate/up_down_analysis', {}, 'date', 'pool_clszt', clszt_reply,
               lambda d: d.replace('-', ''))
    day_routes(routes, '/AGztyy/', {}, None, 'pool_agztyy', agztyy_reply)
    day_routes(routes, '/jystock-app/api/v1/action/field', {}, '$body', 'pool_jcydjx', jcydjx_reply,
               lambda d: '"%s"' % d)
    day_routes(routes, '/jystock-app/api/v1/action/list', {}, '$body', 'pool_yzydjx', yzydjx_reply,
               lambda d: 'recommend,' + d)
    # Page 25: the plates of every stock that seals on some day.
    for code in sorted({q.stock.code for d in M.days for q in M.limit_ups(d)}):
        routes.append({'path': VRN, 'keys': {'a': 'GetKLineZhangTing', 'c': 'StockLineData', 'StockID': code},
                       'file': write_reply('pool_plates_of_%s.json' % code,
                                           {'List': [{'ZSCode': [M.plate_ids[p] for p in M.stock(code).plates]}]})})
    # Sample files of the worker tests that answered some of these requests before.
    replaced = {'lbtt/prev_p1.json', 'vrnzt/live2.json', 'vrnzt/live3.json', 'demo/jingjia_yesterday_limitups.json'}
    with open(ROUTES, encoding='utf-8') as f:
        kept = [r for r in json.load(f) if r.get('file') not in replaced and not r.get('file', '').startswith('demo/ztgjj_')]
    remove_files(('ztgjj_', 'jingjia_yesterday_limitups'))
    with open(ROUTES, 'w', encoding='utf-8') as f:
        json.dump(kept, f, ensure_ascii=False, indent=1)
    replace_routes(PREFIXES + ('gen_',), routes)


if __name__ == '__main__':
    main()
