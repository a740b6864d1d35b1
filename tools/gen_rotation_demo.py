#!/usr/bin/env python3
"""Writes the demo's replies of the plate rotation pages (6, 28, 30 and 49) for the demo's eight trading days and
adds their routes to the routes file. Each day gets its own strongest plates, limit-up ladders, Xuangubao pool and
community fields, so the pages show how the plates rotate. Run it again after a change:

    python3 tools/gen_rotation_demo.py
"""
import copy
import datetime
import json
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'fixtures')
ROUTES = os.path.join(ROOT, 'demo-routes.json')
OUT = 'demo'
PATH = '/w1/api/index.php'
DAYS = ['2024-05-17', '2024-05-16', '2024-05-15', '2024-05-14', '2024-05-13', '2024-05-10', '2024-05-09',
        '2024-05-08']
MARK = 'rotation_'

STOCKS = [
    ('000001', '平安银行'), ('600519', '贵州茅台'), ('300750', '宁德时代'), ('002594', '比亚迪'),
    ('600036', '招商银行'), ('300059', '东方财富'), ('603288', '海天味业'), ('601012', '隆基绿能'),
    ('000063', '中兴通讯'), ('002475', '立讯精密'), ('603019', '中科曙光'), ('300502', '新易盛'),
    ('300274', '阳光电源'), ('002230', '科大讯飞'), ('000977', '浪潮信息'), ('601138', '工业富联'),
    ('300308', '中际旭创'), ('002371', '北方华创'), ('600584', '长电科技'), ('000858', '五粮液'),
    ('000333', '美的集团'), ('002415', '海康威视'), ('601899', '紫金矿业'), ('600309', '万华化学'),
    ('300124', '汇川技术'), ('002241', '歌尔股份'), ('600050', '中国联通'), ('000725', '京东方A'),
    ('002049', '紫光国微'), ('300033', '同花顺'), ('600570', '恒生电子'), ('002027', '分众传媒'),
    ('300418', '昆仑万维'), ('002261', '拓维信息'), ('000938', '紫光股份'), ('603986', '兆易创新'),
    ('300223', '北京君正'), ('002156', '通富微电'), ('600118', '中国卫星'), ('000547', '航天发展'),
    ('600760', '中航沈飞'), ('002085', '万丰奥威'), ('001696', '宗申动力'), ('000099', '中信海直'),
    ('002097', '山河智能'), ('600640', '国脉文化'), ('603533', '掌阅科技'), ('300364', '中文在线'),
    ('002558', '巨人网络'), ('600576', '祥源文旅'), ('000610', '西安旅游'), ('002181', '粤传媒'),
    ('300058', '蓝色光标'), ('603598', '引力传媒'), ('002712', '思美传媒'), ('600860', '京城股份'),
]
THEMES = ['低空经济', '人工智能', '算力', '半导体', '机器人', '固态电池', '华为概念', '国企改革', '短剧游戏',
          '文化传媒', '旅游酒店', '光伏', '军工', '并购重组', '消费电子', '汽车零部件']
BOARDS = ['首板', '首板', '首板', '2连板', '2连板', '3连板', '3天2板', '5天3板', '4连板', '6天4板']


def epoch(day, hh, mm, ss):
    d = datetime.datetime.strptime(day, '%Y-%m-%d').replace(hour=hh, minute=mm, second=ss,
                                                            tzinfo=datetime.timezone(datetime.timedelta(hours=8)))
    return int(d.timestamp())


def limit_time(rng, day):
    minutes = rng.choice([0, 0, 5, 10, 20, 35, 50, 70, 100, 150, 200, 260, 300])
    at = datetime.datetime(2000, 1, 1, 9, 25) + datetime.timedelta(minutes=minutes, seconds=rng.randint(0, 59))
    return at.hour, at.minute, at.second


def market(code):
    return 'sh' if code.startswith('6') else 'sz'


def ranking(rng, plates):
    chosen = rng.sample(plates, 10)
    rows = []
    for i, (code, name) in enumerate(chosen):
        strength = round(3000 - i * rng.uniform(150, 300), 1)
        gain = round(rng.uniform(-2.5, 6.5) if i < 6 else rng.uniform(-4, 3), 2)
        rows.append([code, name, strength, gain])
    return {'list': rows}


def stocks_of(rng, count):
    return rng.sample(STOCKS, count)


def ladder(rng, day):
    plates = []
    for theme in rng.sample(THEMES, 9):
        picked = stocks_of(rng, rng.randint(2, 7))
        entries = []
        for code, name in picked:
            hh, mm, ss = limit_time(rng, day)
            entries.append([code, name, 0, 0, 0, 0, epoch(day, hh, mm, ss), 0, 0, rng.choice(BOARDS)])
        plates.append({'ZSName': theme, 'num': len(entries), 'StockList': entries})
    plates.sort(key=lambda p: -p['num'])
    return {'list': plates}


def pool(rng, day, templates):
    themes = rng.sample(THEMES, 8)
    weights = [8, 6, 5, 4, 3, 2, 2, 1]
    data = []
    for i, (code, name) in enumerate(stocks_of(rng, 40)):
        entry = copy.deepcopy(templates[i % len(templates)])
        entry['symbol'] = code + ('.SS' if code.startswith('6') else '.SZ')
        entry['stock_chi_name'] = name
        entry['limit_up_days'] = rng.choice([1, 1, 1, 2, 2, 3, 4])
        hh, mm, ss = limit_time(rng, day)
        entry['first_limit_up'] = epoch(day, hh, mm, ss)
        plates = rng.choices(themes, weights=weights, k=2)
        entry.setdefault('surge_reason', {})['related_plates'] = [{'plate_name': p} for p in plates]
        data.append(entry)
    return {'data': data}


def fields(rng, day, overview):
    out = {'data': [copy.deepcopy(overview)]}
    for n, theme in enumerate(rng.sample(THEMES, rng.randint(6, 9))):
        stocks = []
        for code, name in stocks_of(rng, rng.randint(2, 8)):
            hh, mm, ss = limit_time(rng, day)
            stocks.append({'code': market(code) + code, 'name': name,
                           'article': {'action_info': {'num': rng.choice(BOARDS),
                                                       'time': '%02d:%02d:%02d' % (hh, mm, ss),
                                                       'price': rng.randint(500, 9000),
                                                       'shares_range': rng.randint(500, 1000),
                                                       'expound': theme + '方向走强'}}})
        out['data'].append({'action_field_id': 'f%s%02d' % (day.replace('-', ''), n), 'name': theme,
                            'date': day, 'reason': theme + '催化', 'count': len(stocks), 'list': stocks})
    return out


def write(name, reply):
    with open(os.path.join(ROOT, OUT, name), 'w', encoding='utf-8') as f:
        json.dump(reply, f, ensure_ascii=False, separators=(',', ':'))
    return OUT + '/' + name


def main():
    rng = random.Random(20240517)
    with open(os.path.join(ROOT, 'demo', 'jx_ranking.json'), encoding='utf-8') as f:
        plates = [(e[0], e[1]) for e in json.load(f)['list'] if e[1] != '北交所概念']
    with open(os.path.join(ROOT, 'demo', 'gen_xgbzt_today.json'), encoding='utf-8') as f:
        templates = json.load(f)['data']
    with open(os.path.join(ROOT, 'demo', 'gen_jcydjx_field.json'), encoding='utf-8') as f:
        overview = json.load(f)['data'][0]
    with open(ROUTES, encoding='utf-8') as f:
        routes = [r for r in json.load(f) if MARK not in r['file']]
    newest = DAYS[0]
    for day in DAYS:
        ranked = write(MARK + 'ranking_%s.json' % day, ranking(rng, plates))
        ladders = write(MARK + 'ladder_%s.json' % day, ladder(rng, day))
        pooled = write(MARK + 'pool_%s.json' % day, pool(rng, day, templates))
        fielded = write(MARK + 'fields_%s.json' % day, fields(rng, day, overview))
        routes.append({'path': PATH, 'keys': {'a': 'RealRankingInfo', 'st': '10', 'Date': day}, 'file': ranked})
        routes.append({'path': PATH, 'keys': {'a': 'GetPlateInfo', 'c': 'HisLimitResumption', 'Date': day},
                       'file': ladders})
        routes.append({'path': '/api/pool/detail', 'keys': {'pool_name': 'limit_up', 'date': day}, 'file': pooled})
        routes.append({'path': '/jystock-app/api/v1/action/field', 'keys': {'$body': '"%s"' % day},
                       'file': fielded})
        if day == newest:
            routes.append({'path': PATH, 'keys': {'a': 'RealRankingInfo', 'st': '10', 'apiv': 'w33'},
                           'file': ranked})
            routes.append({'path': PATH, 'keys': {'a': 'GetPlateInfo', 'c': 'DailyLimitResumption'},
                           'file': ladders})
    with open(ROUTES, 'w', encoding='utf-8') as f:
        json.dump(routes, f, ensure_ascii=False, indent=1)
        f.write('\n')


if __name__ == '__main__':
    main()
