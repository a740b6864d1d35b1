#!/usr/bin/env python3
"""Makes the demo's sample replies look like a trading day.

Many demo routes answer with the small fixtures of the worker tests (two or three made-up stocks). This script
copies each such reply into tests/fixtures/demo/, with every stock list grown to at least TARGET entries: the
entries of the list are used as templates in turn, each copy gets another listed stock's code and name, and its
numbers are varied a little. The routes file then points at the copies. Run it again after a route changes:

    python3 tools/gen_demo_fixtures.py
"""
import copy
import json
import os
import random
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'fixtures')
ROUTES = os.path.join(ROOT, 'demo-routes.json')
OUT = 'demo'
TARGET = 36
# Ladders of higher boards hold fewer stocks on a real day.
TARGETS = {'_p2': 12, '_p3': 6, '_p4': 4, '_p5': 3}

STOCKS = [
    ('000001', '平安银行'), ('600519', '贵州茅台'), ('300750', '宁德时代'), ('002594', '比亚迪'),
    ('600036', '招商银行'), ('300059', '东方财富'), ('603288', '海天味业'), ('601012', '隆基绿能'),
    ('000063', '中兴通讯'), ('002475', '立讯精密'), ('603019', '中科曙光'), ('300502', '新易盛'),
    ('300274', '阳光电源'), ('688981', '中芯国际'), ('688041', '海光信息'), ('002230', '科大讯飞'),
    ('000977', '浪潮信息'), ('601138', '工业富联'), ('300308', '中际旭创'), ('002371', '北方华创'),
    ('600584', '长电科技'), ('000858', '五粮液'), ('600887', '伊利股份'), ('601318', '中国平安'),
    ('000333', '美的集团'), ('000651', '格力电器'), ('002415', '海康威视'), ('600900', '长江电力'),
    ('601899', '紫金矿业'), ('600309', '万华化学'), ('300124', '汇川技术'), ('002241', '歌尔股份'),
    ('600050', '中国联通'), ('601728', '中国电信'), ('000725', '京东方A'), ('002049', '紫光国微'),
    ('300033', '同花顺'), ('600570', '恒生电子'), ('002027', '分众传媒'), ('300418', '昆仑万维'),
    ('002261', '拓维信息'), ('000938', '紫光股份'), ('603986', '兆易创新'), ('300223', '北京君正'),
    ('002156', '通富微电'), ('600118', '中国卫星'), ('000547', '航天发展'), ('600760', '中航沈飞'),
    ('002085', '万丰奥威'), ('001696', '宗申动力'), ('000099', '中信海直'), ('002097', '山河智能'),
    ('600640', '国脉文化'), ('603533', '掌阅科技'), ('300364', '中文在线'), ('002558', '巨人网络'),
    ('600576', '祥源文旅'), ('000610', '西安旅游'), ('002181', '粤传媒'), ('300058', '蓝色光标'),
    ('603598', '引力传媒'), ('002712', '思美传媒'), ('600860', '京城股份'), ('000815', '美利云'),
]

# Theme words of the templates, each copy gets one of the day's themes in their place.
PLACEHOLDER_THEMES = {'题材', '板块', '机器人', '银行', '钢铁', '芯片', '军工', '概念'}
THEMES = ['低空经济', '人工智能', '算力', '半导体', '机器人', '固态电池', '华为概念', '国企改革', '短剧游戏',
          '文化传媒', '旅游酒店', '光伏', '军工', '并购重组', '消费电子', '汽车零部件']

CODE = re.compile(r'^(sh|sz|SH|SZ)?(\d{6})(\.(SS|SZ|SH|BJ))?$')
# A name of a test fixture may end in a digit ("破板1").
CJK = re.compile(r'^[\u4e00-\u9fff*ＳＴA-Z][\u4e00-\u9fff*ＳＴA-Z0-9]{1,5}$')
PLACEHOLDER_THEME = re.compile(r'^(题材|板块|概念)\d+$')
NAME_KEYS = ('name', 'n', 'stock_chi_name', 'StockName', 'stockName', 'secu_name', 'mc', 'stock_name')


def code_in(value):
    return isinstance(value, str) and CODE.match(value) is not None


def entry_code_name(entry):
    """The code and the name of one list entry, with where they sit."""
    if isinstance(entry, list):
        for i, v in enumerate(entry):
            if code_in(v):
                name = entry[i + 1] if i + 1 < len(entry) and isinstance(entry[i + 1], str) and CJK.match(entry[i + 1]) else None
                return v, name
    elif isinstance(entry, dict):
        code = next((v for v in entry.values() if code_in(v)), None)
        if code is None:
            return None, None
        name = next((entry[k] for k in NAME_KEYS if isinstance(entry.get(k), str)), None)
        return code, name
    return None, None


def is_stock_list(value):
    # Edge-case entries of a fixture (a missing code) do not make a list of stocks anything else.
    return (isinstance(value, list) and value and all(isinstance(e, (list, dict)) for e in value)
            and sum(1 for e in value if entry_code_name(e)[0]) * 2 >= len(value))


def vary(value, rng, key=''):
    if isinstance(value, bool) or value == 0:
        return value
    if isinstance(value, int):
        if 1_600_000_000 <= value <= 1_800_000_000:  # epoch seconds within the trading day
            return in_session(value + rng.randint(-3600, 3600))
        if abs(value) < 20:
            return value
        return int(value * rng.uniform(0.5, 1.5))
    if isinstance(value, float):
        return round(value * rng.uniform(0.6, 1.4), 3)
    return value


def in_session(secs):
    """The same day's clock time moved into the trading session (09:25-11:30, 13:00-15:00 in China)."""
    day = secs - (secs + 8 * 3600) % 86400
    t = secs - day
    if t < 9 * 3600 + 25 * 60:
        t = 9 * 3600 + 25 * 60 + (9 * 3600 + 25 * 60 - t) % 3600
    if 11 * 3600 + 30 * 60 < t < 13 * 3600:
        t += 90 * 60
    if t > 15 * 3600:
        t = 15 * 3600 - (t - 15 * 3600) % 1800
    return day + t


def with_stock(template, stock, rng):
    old_code, old_name = entry_code_name(template)
    digits = CODE.match(old_code).group(2)
    code, name = stock
    entry = copy.deepcopy(template)

    def walk(v, key=''):
        if isinstance(v, list):
            return [walk(x) for x in v]
        if isinstance(v, dict):
            return {k: walk(x, k) for k, x in v.items()}
        if isinstance(v, str):
            if code_in(v) and CODE.match(v).group(2) == digits:
                m = CODE.match(v)
                prefix = m.group(1) or ''
                suffix = m.group(3) or ''
                shanghai = code.startswith('6')
                if suffix:
                    suffix = ('.SH' if m.group(4) == 'SH' else '.SS') if shanghai else '.SZ'
                if prefix:
                    prefix = 'sh' if shanghai else 'sz'
                return prefix + code + suffix
            if old_name and old_name in v:
                return v.replace(old_name, name)
            if v in PLACEHOLDER_THEMES or PLACEHOLDER_THEME.match(v):
                return rng.choice(THEMES)
            return v
        return vary(v, rng, key)

    return walk(entry)


def grow(value, rng, target):
    if isinstance(value, dict):
        return {k: grow(v, rng, target) for k, v in value.items()}
    if not isinstance(value, list):
        return value
    if not is_stock_list(value):
        return [grow(v, rng, target) for v in value]
    # The fuller half of the entries without empty texts: the others are a test's edge cases (no plates, no name).
    templates = [e for e in value if entry_code_name(e)[0]]
    templates = [e for e in templates if '""' not in json.dumps(e)] or templates
    templates.sort(key=lambda e: -len(json.dumps(e, ensure_ascii=False)))
    templates = templates[:max(1, (len(templates) + 1) // 2)]
    stocks = rng.sample(STOCKS, min(len(STOCKS), max(target, len(value))))
    out = []
    for i, stock in enumerate(stocks):
        out.append(with_stock(templates[i % len(templates)], stock, rng))
    return out


def load(path):
    text = open(path, encoding='utf-8').read()
    m = re.match(r'^\s*([A-Za-z_$][\w$.]*\s*\()(.*)(\)\s*;?\s*)$', text, re.S)
    if m and not text.lstrip().startswith(('{', '[')):
        return m.group(1), json.loads(m.group(2)), m.group(3)
    return '', json.loads(text), ''


def smallest_list(value):
    if isinstance(value, dict):
        return min([smallest_list(v) for v in value.values()] or [10**9])
    if isinstance(value, list):
        if is_stock_list(value):
            return len(value)
        return min([smallest_list(v) for v in value] or [10**9])
    return 10**9


def write_reply(name, value):
    """Writes a reply made for the demo as compact JSON into demo/ and returns its route's file."""
    with open(os.path.join(ROOT, OUT, name), 'w', encoding='utf-8') as f:
        json.dump(value, f, ensure_ascii=False, separators=(',', ':'))
    return OUT + '/' + name


def replace_routes(prefixes, routes):
    """Puts `routes` in place of the routes whose file's name starts with one of `prefixes`: those a generator wrote
    before. Every other route stays as it is."""
    with open(ROUTES, encoding='utf-8') as f:
        kept = [r for r in json.load(f) if not os.path.basename(r.get('file', '')).startswith(prefixes)]
    with open(ROUTES, 'w', encoding='utf-8') as f:
        json.dump(kept + routes, f, ensure_ascii=False, indent=1)
        f.write('\n')


def main():
    routes = json.load(open(ROUTES, encoding='utf-8'))
    rng = random.Random(20240517)
    made = {}
    for route in routes:
        name = route.get('file')
        if not name:
            continue
        source = name
        # A copy made before is grown again from the fixture it came from.
        if name.startswith(OUT + '/gen_'):
            source = route.get('from', name)
        # A reply written for the demo by hand stays as its author made it.
        if source == name and name.startswith(OUT + '/'):
            continue
        # A reply served on two hosts' paths is grown once.
        if source in made:
            route['file'] = made[source]
            route['from'] = source
            continue
        prefix, data, suffix = load(os.path.join(ROOT, source))
        target = next((t for k, t in TARGETS.items() if k in os.path.basename(source)), TARGET)
        # Replies made for the demo stay as they are when long enough; test fixtures always get real names.
        made_for_demo = source.startswith(OUT + '/') or os.path.basename(source).startswith('demo_')
        if smallest_list(data) >= target and made_for_demo:
            continue
        if smallest_list(data) == 10**9:
            continue
        grown = grow(data, random.Random(rng.random()), target)
        out = OUT + '/gen_' + source.replace('/', '_')
        with open(os.path.join(ROOT, out), 'w', encoding='utf-8') as f:
            body = json.dumps(grown, ensure_ascii=False, separators=(',', ':'))
            f.write(prefix + body + suffix if prefix else body + '\n')
        route['file'] = out
        route['from'] = source
        made[source] = out
    with open(ROUTES, 'w', encoding='utf-8') as f:
        json.dump(routes, f, ensure_ascii=False, indent=1)
        f.write('\n')


if __name__ == '__main__':
    main()
