#!/usr/bin/env python3
"""Writes the demo's sample replies of the theme page (page 11): the theme list, each theme's detail with its
structure, stock list and introduction, and the simple quotes of the themes' stocks, with their routes in
the demo's demo-routes.json. It replaces the routes it wrote before and leaves every other route as it is:

    python3 tools/gen_demo_themes.py
"""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_demo_fixtures import M, OUT, ROOT, remove_files, replace_routes, write_reply  # noqa: E402
from demo_model import NEWEST  # noqa: E402

PREFIXES = ('themes_',)
VRN = '/w1/api/index.php'
# 2024-05-17 00:00 on the exchange's clock.
DAY_SECS = 1715875200
# The model's plate behind each theme.
PLATE_OF = {'低空经济': '低空经济', '人形机器人': '人形机器人', '算力租赁': '算力', '固态电池': '固态电池',
            '华为产业链': '华为概念', '半导体设备': '半导体', '短剧游戏': '短剧游戏', '国企改革': '数据要素'}

THEMES = [
    ('低空经济', ['整机制造', '核心部件', '运营服务'], ['eVTOL', '无人机', '空管系统', '通航运营']),
    ('人形机器人', ['核心部件', '本体', '软件'], ['减速器', '伺服电机', '传感器', '灵巧手']),
    ('算力租赁', ['算力服务', '硬件'], ['智算中心', '服务器', '光模块', '液冷']),
    ('固态电池', ['材料', '电芯'], ['电解质', '正极', '负极', '设备']),
    ('华为产业链', ['鸿蒙', '昇腾', '汽车'], ['操作系统', 'AI芯片', '智选车', '通信']),
    ('半导体设备', ['前道设备', '后道封测'], ['刻蚀', '薄膜沉积', '封装', '测试']),
    ('短剧游戏', [], []),
    ('国企改革', ['央企', '地方国企'], ['市值管理', '并购重组', '股权激励', '分红']),
]
REASONS = ['订单放量,业绩拐点', '核心供应商,份额领先', '新品发布,市场关注度高', '产能扩张,盈利改善',
           '合作落地,打开成长空间', '技术突破,国产替代', '业绩预增,估值修复', '机构调研密集']


def prefixed(code):
    return M.stock(code).prefixed()


def write_text(name, text):
    with open(os.path.join(ROOT, OUT, name), 'w', encoding='utf-8') as f:
        f.write(text)
    return OUT + '/' + name


def main():
    rng = random.Random(20240517)
    routes = []

    def route(path, keys, value, name, text=False):
        routes.append({'path': path, 'keys': keys, 'file': write_text(name, value) if text else write_reply(name, value)})

    remove_files(PREFIXES)
    day = NEWEST
    new, running = [], []
    used = set()
    for i, (theme, level1s, level2s) in enumerate(THEMES):
        tid = str(1200 + i)
        codes = M.plate_members[PLATE_OF[theme]]
        members = [(c, M.name(c)) for c in sorted(codes, key=lambda c: M.quote(day, c).rank)[:11]]
        limit_ups = {c for c in codes if M.quote(day, c).limit_up}
        zt = {code: 1 for code, _ in members if code in limit_ups}
        entry = {'ID': tid, 'Name': theme, 'Sort': 9800 - i * 700, 'ZTNum': len(zt),
                 'Hot': rng.randint(0, 1), 'UpNum': rng.choice([0, 0, 1, 2, 3]),
                 'CreateTime': DAY_SECS - rng.randint(0, 400) * 86400 + rng.randint(0, 86399)}
        (new if i in (0, 3) else running).append(entry)
        stock_list = []
        for code, name in members:
            sub = rng.choice(level2s) if level2s else theme
            stock_list.append({'StockID': code, 'prod_name': name, 'HotNum': int(200000 / M.quote(day, code).rank),
                               'Tag': [{'Name': sub, 'Reason': rng.choice(REASONS)}]})
            used.add(code)
        table = []
        if level1s:
            pool = list(members)
            for l1 in level1s:
                groups = []
                for l2 in rng.sample(level2s, 2):
                    stocks = [{'StockID': c, 'prod_name': n} for c, n in rng.sample(pool, rng.randint(2, 5))]
                    groups.append({'Name': l2, 'Stocks': stocks})
                table.append({'Level1': {'Name': l1, 'Stocks': []}, 'Level2': groups})
        intro = ('<h3>%s</h3><p>%s是当前市场关注度较高的方向,政策与产业催化不断。</p>'
                 '<ul><li>政策端:相关规划陆续出台</li><li>产业端:龙头公司订单放量</li>'
                 '<li>资金端:板块成交持续活跃</li></ul><p><b>风险提示:</b>题材炒作波动较大。</p>') % (theme, theme)
        detail = {'BriefIntro': '%s:产业趋势明确,近期催化密集,板块内涨停家数%d家。' % (theme, len(zt)),
                  'Introduction': intro, 'StockList': stock_list, 'ZT': zt, 'Table': table,
                  'Stocks': [] if table else [{'StockID': c, 'prod_name': n, 'Reason': rng.choice(REASONS)}
                                              for c, n in members]}
        route(VRN, {'a': 'InfoGet', 'c': 'Theme', 'ID': tid}, detail, 'themes_detail_%s.json' % tid)
    route(VRN, {'a': 'USTList', 'c': 'ThemeSubscribe'}, {'New': new, 'List': running}, 'themes_list.json')
    for code in sorted(used):
        q = M.quote(day, code)
        body = 'v_s_%s="1~%s~%s~%.2f~%.2f~%.2f~%d~%d~~";\n' % (
            prefixed(code), q.stock.name, code, q.close, q.change_amount, q.change, q.volume // 100, q.amount // 1e4)
        route('/q=s_' + prefixed(code), {}, body, 'themes_quote_%s.txt' % code, text=True)

    replace_routes(PREFIXES, routes)


if __name__ == '__main__':
    main()
