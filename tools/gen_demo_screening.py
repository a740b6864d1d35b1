#!/usr/bin/env python3
"""Writes the demo's sample replies of the two screening pages (46 and 56) and of the plates and limit-up history
panel of page 46, and their routes in the demo's demo-routes.json.

Run it again after a change; it replaces the routes it wrote before and leaves every other route as it is:

    python3 tools/gen_demo_screening.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from demo_model import NEWEST  # noqa: E402
from gen_demo_fixtures import M, analysis, remove_files, replace_routes, write_reply  # noqa: E402

OUT = 'demo'
PREFIXES = ('screening_',)
VRN = '/w1/api/index.php'
VRN2 = '/quote2/w1/api/index.php'



def smart_result(day):
    columns = [{'title': '序号', 'key': 'SERIAL'}, {'title': '代码', 'key': 'SECURITY_CODE'},
               {'title': '名称', 'key': 'SECURITY_SHORT_NAME'}, {'title': '最新价(元)', 'key': 'NEWEST_PRICE'},
               {'title': '涨跌幅(%)', 'key': 'CHG'}, {'title': '换手率(%)', 'key': 'TURNOVER'},
               {'title': '成交额(元)', 'key': 'AMOUNT'}, {'title': '连续涨停天数(天)', 'key': 'LIMIT_DAYS'},
               {'title': '所属概念', 'key': 'CONCEPT'}]
    rows = []
    for i, q in enumerate(M.limit_ups(day)):
        rows.append({'SERIAL': str(i + 1), 'SECURITY_CODE': q.stock.code, 'SECURITY_SHORT_NAME': q.stock.name,
                     'NEWEST_PRICE': '%.2f' % q.close, 'CHG': '%.2f' % q.change, 'TURNOVER': '%.2f' % q.turnover,
                     'AMOUNT': '%.2f亿' % (q.amount / 1e8), 'LIMIT_DAYS': str(q.boards),
                     'CONCEPT': '、'.join(q.stock.plates[:2])})
    return {'code': '100', 'data': {'result': {'columns': columns, 'dataList': rows, 'total': len(rows)}}}


def wencai_answer(day):
    """The answer as the service sends it: one table component, columns named by key and type, the code in the
    first column with its market and in the row's own "code" key."""
    d8 = day.replace('-', '')
    keys = [('股票代码', 'STR'), ('股票简称', 'STR'), ('最新价', 'DOUBLE'), ('最新涨跌幅', 'DOUBLE'),
            ('首次涨停时间[%s]' % d8, 'STR'), ('连续涨停天数[%s]' % d8, 'INT'), ('成交额[%s]' % d8, 'DOUBLE'),
            ('涨停原因类别[%s]' % d8, 'STR'), ('股票市场类型', 'STR')]
    columns = [{'key': k, 'type': t} for k, t in keys]
    datas = []
    for q in M.limit_ups(day, at_least=2) + M.limit_ups(day, boards=1):
        values = [q.stock.dotted(), q.stock.name, q.close, q.change, q.first_time, q.boards, q.amount,
                  q.reason, 'a股']
        row = {k: v for (k, _), v in zip(keys, values)}
        row['code'] = q.stock.code
        row['market_code'] = '17' if q.stock.market == 'SH' else '33'
        datas.append(row)
    table = {'show_type': 'xuangu_tableV1', 'data': {'columns': columns, 'datas': datas}}
    return {'status_code': 0, 'data': {'answer': [{'txt': [{'content': {'components': [table]}}]}]}}


def up_days(code):
    """The model's days a stock closed at its limit, newest first."""
    return [M.quote(d, code) for d in M.days if M.quote(d, code).limit_up]


def live_reasons(code):
    days = [{'Date': q.day, 'Reason': '%s；%s' % (q.reason.split('+')[0], analysis(q)), 'SCLT': q.board_text,
             'GNSM': '、'.join(q.stock.plates)} for q in up_days(code)]
    return {'List': days, 'errcode': '0'}


def featured(code):
    day = NEWEST
    info = []
    for p in M.stock(code).concepts:
        pq = M.plate_quote(day, p)
        lead = max((M.quote(day, c) for c in M.plate_members[p]), key=lambda q: q.change)
        info.append([int(M.plate_ids[p]), p, pq['change'], 0, lead.stock.name, lead.change])
    return {'info': info, 'errcode': '0'}


def main():
    remove_files(PREFIXES)
    routes = []

    def route(path, keys, value, name):
        routes.append({'path': path, 'keys': keys, 'file': write_reply(name, value)})

    key = write_reply('screening_key.json', {'data': 'demoKey0123'})
    routes.append({'path': '/dfcfxgmy/', 'keys': {}, 'file': key})
    routes.append({'path': '/thsxgmy/', 'keys': {}, 'file': OUT + '/screening_key.json'})
    route('/api/smart-tag/stock/v3/pw/search-code', {}, smart_result(NEWEST), 'screening_smart.json')
    route('/customized/chart/get-robot-data', {}, wencai_answer(NEWEST), 'screening_wencai.json')
    # The side panels of every limit-up of the newest day: its limit-up days and its plates.
    for q in M.limit_ups(NEWEST):
        code = q.stock.code
        route(VRN2, {'a': 'GetKLineZhangTing', 'StockID': code}, live_reasons(code), 'screening_live_%s.json' % code)
        route(VRN, {'a': 'GetDayZhangTing', 'StockID': code}, live_reasons(code), 'screening_history_%s.json' % code)
        route(VRN, {'a': 'GetFeaturedSection', 'StockID': code}, featured(code), 'screening_plates_%s.json' % code)
    replace_routes(PREFIXES, routes)


if __name__ == '__main__':
    main()
