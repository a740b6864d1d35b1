#!/usr/bin/env python3
"""Writes the demo's sample replies of the two screening pages (46 and 56) and of the plates and limit-up history
panel of page 46, and their routes in tests/fixtures/demo-routes.json.

Run it again after a change; it replaces the routes it wrote before and leaves every other route as it is:

    python3 tools/gen_demo_screening.py
"""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_demo_fixtures import STOCKS, replace_routes, write_reply  # noqa: E402

OUT = 'demo'
PREFIXES = ('screening_',)
VRN = '/w1/api/index.php'
VRN2 = '/quote2/w1/api/index.php'

PLATES = ['低空经济', '人工智能', '算力', '半导体', '机器人', '固态电池', '华为概念', '国企改革', '短剧游戏',
          '文化传媒', '旅游酒店', '消费电子', '汽车零部件', '白酒', '银行', '证券']
REASONS = ['业绩预增', '订单落地', '新品发布', '资产重组', '政策利好', '回购增持', '产能扩张', '技术突破']


def smart_result(rng, stocks):
    columns = [{'title': '序号', 'key': 'SERIAL'}, {'title': '代码', 'key': 'SECURITY_CODE'},
               {'title': '名称', 'key': 'SECURITY_SHORT_NAME'}, {'title': '最新价(元)', 'key': 'NEWEST_PRICE'},
               {'title': '涨跌幅(%)', 'key': 'CHG'}, {'title': '换手率(%)', 'key': 'TURNOVER'},
               {'title': '成交额(元)', 'key': 'AMOUNT'}, {'title': '连续涨停天数(天)', 'key': 'LIMIT_DAYS'},
               {'title': '所属概念', 'key': 'CONCEPT'}]
    rows = []
    for i, (code, name) in enumerate(stocks):
        limit = 20 if code.startswith(('30', '68')) else 10
        rows.append({'SERIAL': str(i + 1), 'SECURITY_CODE': code, 'SECURITY_SHORT_NAME': name,
                     'NEWEST_PRICE': '%.2f' % rng.uniform(4, 260), 'CHG': '%.2f' % (limit * 0.99 + rng.uniform(0, 0.1)),
                     'TURNOVER': '%.2f' % rng.uniform(1, 30), 'AMOUNT': '%.2f亿' % rng.uniform(1, 60),
                     'LIMIT_DAYS': str(rng.randint(1, 5)), 'CONCEPT': '、'.join(rng.sample(PLATES, 2))})
    return {'code': '100', 'data': {'result': {'columns': columns, 'dataList': rows, 'total': len(rows)}}}


def wencai_answer(rng, stocks):
    columns = [{'index_name': '序号', 'key': 'num'}, {'index_name': '股票简称', 'key': '股票简称'},
               {'index_name': '现价(元)', 'key': '最新价'}, {'index_name': '涨跌幅(%)', 'key': '最新涨跌幅'},
               {'index_name': '首次涨停时间', 'key': '首次涨停时间[20240517]'},
               {'index_name': '连续涨停天数', 'key': '连续涨停天数[20240517]'},
               {'index_name': '成交额(元)', 'key': '成交额[20240517]'},
               {'index_name': '主力净额(元)', 'key': '主力资金流向[20240517]'},
               {'index_name': '涨停原因类别', 'key': '涨停原因类别[20240517]'},
               {'index_name': '股票代码', 'key': 'code'}]
    datas = []
    # 09:30 on 2024-05-17 at the exchange's clock, in milliseconds.
    open_ms = 1715909400000
    for i, (code, name) in enumerate(stocks):
        limit = 20 if code.startswith(('30', '68')) else 10
        datas.append({'num': i + 1, '股票简称': name, '最新价': round(rng.uniform(4, 260), 2),
                      '最新涨跌幅': str(round(limit * 0.99 + rng.uniform(0, 0.1), 3)),
                      '首次涨停时间[20240517]': open_ms + rng.randint(0, 5 * 3600) * 1000,
                      '连续涨停天数[20240517]': rng.randint(1, 6),
                      '成交额[20240517]': rng.randint(80_000_000, 9_000_000_000),
                      '主力资金流向[20240517]': rng.randint(-600_000_000, 900_000_000),
                      '涨停原因类别[20240517]': '+'.join(rng.sample(PLATES, 2)), 'code': code})
    table = {'show_type': 'xuangu_tableV1', 'data': {'columns': columns, 'datas': datas}}
    components = [{'show_type': 'txt'}, {'show_type': 'tip'}, table]
    return {'status_code': 0, 'data': {'answer': [{'txt': [{'content': {'components': components}}]}]}}


def live_reasons(rng, name):
    days = []
    for d in ['2024-05-16', '2024-04-23', '2024-03-12'][:rng.randint(1, 3)]:
        plate = rng.choice(PLATES)
        days.append({'Date': d, 'Reason': '%s；%s%s，%s带动板块走强；' % (plate, name, rng.choice(REASONS), plate),
                     'SCLT': rng.choice(['首板', '2连板', '3天2板']), 'GNSM': plate + '概念'})
    return {'List': days, 'errcode': '0'}


def history_reasons(rng):
    days = []
    for d in ['2023-12-08', '2023-10-19', '2023-06-02'][:rng.randint(1, 3)]:
        plate = rng.choice(PLATES)
        days.append({'Date': d, 'Reason': plate + '；' + rng.choice(REASONS), 'SCLT': rng.choice(['首板', '2连板']),
                     'GNSM': '公司涉及%s业务，%s。' % (plate, rng.choice(REASONS))})
    return {'List': days, 'errcode': '0'}


def featured(rng, stocks):
    info = []
    for i, plate in enumerate(rng.sample(PLATES, rng.randint(3, 6))):
        code, name = rng.choice(stocks)
        info.append([801000 + i, plate, round(rng.uniform(-2, 6), 2), 0, name, round(rng.uniform(-3, 10), 2)])
    return {'info': info, 'errcode': '0'}


def main():
    rng = random.Random(46)
    routes = []

    def route(path, keys, value, name):
        routes.append({'path': path, 'keys': keys, 'file': write_reply(name, value)})

    picked = rng.sample(STOCKS, 40)
    key = write_reply('screening_key.json', {'data': 'demoKey0123'})
    routes.append({'path': '/dfcfxgmy/', 'keys': {}, 'file': key})
    routes.append({'path': '/thsxgmy/', 'keys': {}, 'file': OUT + '/screening_key.json'})
    route('/api/smart-tag/stock/v3/pw/search-code', {}, smart_result(rng, picked[:36]), 'screening_smart.json')
    route('/customized/chart/get-robot-data', {}, wencai_answer(rng, picked[4:]), 'screening_wencai.json')
    # The panels of the first dozen results are their own; the other stocks share one sample (their live limit-up
    # days are the route the limit-up pool page already has).
    for code, name in picked[:12]:
        route(VRN2, {'a': 'GetKLineZhangTing', 'StockID': code}, live_reasons(rng, name),
              'screening_live_%s.json' % code)
        route(VRN, {'a': 'GetDayZhangTing', 'StockID': code}, history_reasons(rng), 'screening_history_%s.json' % code)
        route(VRN, {'a': 'GetFeaturedSection', 'StockID': code}, featured(rng, STOCKS), 'screening_plates_%s.json' % code)
    route(VRN, {'a': 'GetDayZhangTing'}, history_reasons(rng), 'screening_history.json')
    route(VRN, {'a': 'GetFeaturedSection'}, featured(rng, STOCKS), 'screening_plates.json')

    replace_routes(PREFIXES, routes)


if __name__ == '__main__':
    main()
