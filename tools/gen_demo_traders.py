#!/usr/bin/env python3
"""Writes the demo's sample replies of the plate-leader, concept-plate, real-time ranking and hot-money trader pages
(pages 7, 26, 13, 20 and 27), the demo's stock file, and their routes in tests/fixtures/demo-routes.json.

The replies are made here from the day's stocks and themes, not grown from test fixtures. Run it again after a
change; it replaces the routes it wrote before and leaves every other route as it is:

    python3 tools/gen_demo_traders.py
"""
import json
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_demo_fixtures import STOCKS, replace_routes, write_reply  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'fixtures')
OUT = 'demo'
# Every file this script writes starts with one of these; its routes are the ones it replaces.
PREFIXES = ('leaders_', 'concepts_', 'realtime_', 'traders_')
VRN = '/w1/api/index.php'
# The second live quote host of the demo.
VRN2 = '/quote2/w1/api/index.php'
DAY = '2024-05-17'

PLATES = ['低空经济', '人工智能', '算力', '半导体', '机器人', '固态电池', '华为概念', '国企改革', '短剧游戏',
          '文化传媒', '旅游酒店', '光伏', '军工', '并购重组', '消费电子', '汽车零部件', '白酒', '银行', '证券',
          '保险', '创新药', '医疗器械', '锂电池', '储能', '风电', '稀土永磁', '黄金', '有色金属', '煤炭', '电力',
          '数据要素', '信创', '卫星导航', '商业航天', '智能驾驶', '存储芯片', '光模块', '液冷服务器', '机器视觉',
          '智慧城市']
INDUSTRIES = ['电子', '计算机', '通信', '机械设备', '汽车', '食品饮料', '医药生物', '银行', '非银金融', '传媒',
              '国防军工', '电力设备', '有色金属', '家用电器', '公用事业']
REASONS = ['业绩预增', '低空经济', '算力租赁', '并购重组', '机器人', '华为合作', '固态电池', '国企改革', '短剧',
           '光模块', '存储芯片', '卫星互联网']
GROUPS = [('章盟主', '浙江游资,风格凌厉,偏好大盘趋势股'), ('炒股养家', '上海游资,擅长情绪周期与龙头战法'),
          ('赵老哥', '知名游资,擅长连板接力'), ('方新侠', '福建游资,偏好趋势与题材核心'),
          ('作手新一', '擅长题材首板与分歧转一致'), ('陈小群', '新生代游资,偏好高标龙头'),
          ('小鳄鱼', '擅长低位首板与反包'), ('上塘路', '杭州游资,偏好中线趋势'),
          ('量化打板', '量化资金席位合集'), ('宁波桑田路', '宁波游资,擅长题材接力'),
          ('北京炒家', '北京游资,偏好人气龙头'), ('苏南帮', '苏州游资群体,偏好低位题材')]
SEATS = ['中信证券上海溧阳路', '国泰君安上海江苏路', '华鑫证券上海分公司', '东方财富拉萨团结路第二',
         '中国银河北京中关村大街', '财通证券杭州上塘路', '招商证券深圳蛇口工业七路', '华泰证券浙江分公司',
         '甬兴证券宁波桑田路', '光大证券佛山绿景路', '开源证券西安太华路', '国盛证券宁波桑田路']
TRADERS = ['章盟主', '炒股养家', '赵老哥', '方新侠', '作手新一', '陈小群', '小鳄鱼', '上塘路', '量化打板',
           '宁波桑田路', '北京炒家', '苏南帮', '佛山无影脚', '湖里大道', '乔帮主', '交易猿', '流沙河', '消闲派',
           '金田路', '中山东路', '西湖国贸', '东北猛男', '玉兰路', '劳动路']


def board_text(rng):
    return rng.choice(['首板', '首板', '首板', '2连板', '2连板', '3连板', '3天2板', '5天3板', '4连板'])


def limit_of(code):
    """The day's limit in percent: 20 on ChiNext and STAR, 10 elsewhere."""
    return 20.0 if code[:2] in ('30', '68') else 10.0


def yuan(rng, low, high):
    return rng.randint(int(low), int(high))


def leader_element(rng, code, name, plate, first):
    """A first stock of a plate's live stock list: the leader of the plate."""
    e = [0] * 51
    limit = limit_of(code)
    # Most leaders close at their limit; a few have turned down.
    change = limit if rng.random() < 0.55 else round(rng.uniform(1.5, limit - 0.5), 2)
    if rng.random() < 0.12:
        change = round(-rng.uniform(0.3, 3.5), 2)
    buy = yuan(rng, 2e8, 2.5e9)
    sell = yuan(rng, 1e8, 2.2e9)
    e[0], e[1], e[4] = code, name, plate
    e[5] = round(rng.uniform(4, 220), 2)
    e[6] = change
    e[7] = yuan(rng, 5e8, 9e9)
    e[8] = round(rng.uniform(2, 35), 2)
    e[9] = round(rng.uniform(-0.8, 2.5), 2)
    e[10] = yuan(rng, 3e9, 9e10)
    e[11], e[12], e[13] = buy, sell, buy - sell
    e[19] = round(rng.uniform(-8, 15), 2)
    e[20] = round(rng.uniform(-5, 40), 2)
    e[21] = round(rng.uniform(0.6, 4.5), 2)
    e[23] = board_text(rng) if change == limit else ''
    e[24] = '龙一' if first else rng.choice(['龙二', '龙三', ''])
    e[28] = yuan(rng, 1e7, 8e8) if change == limit else 0
    e[29] = e[28] + yuan(rng, 0, 5e8) if change == limit else 0
    e[34] = round(rng.uniform(0.5, 12), 2)
    e[35] = yuan(rng, 5e6, 6e8)
    e[36] = round(rng.uniform(-3, 9.9), 2)
    e[40] = rng.randint(1, 9)
    e[50] = yuan(rng, -3e8, 6e8)
    return e


def realtime_element(rng, code, name):
    """A stock of the real-time ranking."""
    e = [0] * 60
    limit = limit_of(code)
    change = limit if rng.random() < 0.2 else round(rng.uniform(-6, limit - 0.3), 2)
    buy = yuan(rng, 5e7, 1.8e9)
    sell = yuan(rng, 5e7, 1.6e9)
    e[0], e[1] = code, name
    e[4] = rng.choice(PLATES)
    e[5] = round(rng.uniform(3, 200), 2)
    e[6] = change
    e[7] = yuan(rng, 2e8, 8e9)
    e[8] = round(rng.uniform(1, 30), 2)
    e[9] = round(rng.uniform(-1, 3), 2)
    e[10] = yuan(rng, 2e9, 8e10)
    e[11], e[12], e[13] = buy, sell, buy - sell
    e[14] = round(rng.uniform(10, 45), 2)
    e[15] = -round(rng.uniform(10, 45), 2)
    e[16] = round(rng.uniform(-15, 15), 2)
    e[17] = round(rng.uniform(10, 45), 2)
    e[18] = round(rng.uniform(10, 45), 2)
    e[19] = round(rng.uniform(-12, 12), 2)
    e[21] = round(rng.uniform(0.5, 5), 2)
    e[23] = board_text(rng) if change == limit else ''
    e[25] = round(rng.uniform(0.5, 25), 2)
    e[37] = yuan(rng, 5e9, 2e12)
    e[38] = e[37] * rng.randint(50, 100) // 100
    e[39] = rng.choice(REASONS) if change == limit else ''
    e[58] = rng.randint(1, 300)
    e[59] = rng.randint(-50, 50)
    return e


def main():
    rng = random.Random(20240517)
    routes = []

    def route(path, keys, value, name):
        routes.append({'path': path, 'keys': keys, 'file': write_reply(name, value)})

    # The stock file of the demo: name -> code.
    with open(os.path.join(ROOT, OUT, 'stock-data.json'), 'w', encoding='utf-8') as f:
        json.dump({name: code for code, name in STOCKS}, f, ensure_ascii=False, indent=0)

    # Page 7: the live plate ranking, then each plate's stock list with its leader first. Four plates share a
    # leader with an earlier one, so their rows are one.
    plate_ids = ['8019%02d' % (i + 1) for i in range(len(PLATES))]
    ranking = [[pid, name, round(rng.uniform(-2, 6), 2)] for pid, name in zip(plate_ids, PLATES)]
    route(VRN2, {'a': 'RealRankingInfo', 'ZSType': '7', 'Index': '0'}, {'list': ranking}, 'leaders_ranking.json')
    route(VRN2, {'a': 'RealRankingInfo', 'ZSType': '7'}, {'list': []}, 'leaders_ranking_end.json')
    for i, (pid, plate) in enumerate(zip(plate_ids, PLATES)):
        code, name = STOCKS[i if i < 36 else i - 36]
        members = [leader_element(rng, code, name, plate, True)]
        for other in rng.sample(STOCKS[36:], 3):
            members.append(leader_element(rng, other[0], other[1], plate, False))
        route(VRN, {'a': 'ZhiShuStockList_W8', 'st': '1', 'PlateID': pid}, {'list': members},
              'leaders_%s.json' % pid)

    # Pages 26 and 13: the plates of every stock (concepts under ListJX, the industry under List).
    for code, name in STOCKS:
        concepts = rng.sample(PLATES, rng.randint(2, 6))
        reply = {'List': [['88%04d' % rng.randint(0, 9999), rng.choice(INDUSTRIES), round(rng.uniform(-3, 4), 2)]],
                 'ListJX': [['8019%02d' % (PLATES.index(p) + 1), p, round(rng.uniform(-3, 7), 2)] for p in concepts]}
        route(VRN2, {'a': 'GetStockIDPlate', 'StockID': code}, reply, 'concepts_%s.json' % code)

    # Page 13: the live ranking in pages of 60, and the whole day of the history host.
    ranked = [realtime_element(rng, code, name) for code, name in STOCKS]
    ranked.sort(key=lambda e: -e[13])
    route(VRN, {'a': 'RealRankingInfo_W8', 'index': '0'}, {'list': ranked[:60]}, 'realtime_p1.json')
    route(VRN, {'a': 'RealRankingInfo_W8', 'index': '60'}, {'list': ranked[60:]}, 'realtime_p2.json')
    route(VRN, {'a': 'RealRankingInfo_W8'}, {'list': []}, 'realtime_end.json')
    route(VRN, {'a': 'HisRankingInfo_W8'}, {'list': ranked}, 'realtime_history.json')

    # Page 20: the trader groups of the day, each group's profile and its trades of three days.
    groups = []
    for g, (short, info) in enumerate(GROUPS):
        gid = str(101 + g)
        stocks = []
        for code, name in rng.sample(STOCKS, rng.randint(3, 5)):
            ts = [round(rng.uniform(-6e7, 1.2e8), 2) for _ in range(rng.randint(1, 3))]
            change = round(rng.uniform(-8, 10.02), 2)
            stocks.append({'ID': code, 'Name': name, 'IncreaseAmount': '%.2f%%' % change,
                           'Money': round(sum(ts), 2), 'ts': ts})
        groups.append({'ID': gid, 'ShortName': short, 'List': stocks})
        seats = rng.sample(SEATS, rng.randint(2, 5))
        route(VRN, {'a': 'GroupInfo', 'GID': gid},
              {'ShortName': short, 'Total': len(seats), 'Info': info,
               'BusinessList': [{'Name': s} for s in seats]}, 'traders_group_%s.json' % gid)
        log = []
        for day in ('2024-05-17', '2024-05-16', '2024-05-15'):
            for code, name in rng.sample(STOCKS, rng.randint(3, 6)):
                buy = rng.random() < 0.6
                amount = rng.randint(5_000_000, 150_000_000)
                log.append({'StockID': code, 'Name': name, 'Time': day,
                            'IncreaseAmount': '%.2f%%' % rng.uniform(-8, 10.02), 'Type': 1 if buy else 2,
                            'Buy': amount if buy else 0, 'Sell': 0 if buy else -amount, 'Money': amount})
        route(VRN, {'a': 'GroupLog', 'GID': gid}, {'list': log}, 'traders_log_%s.json' % gid)
    route(VRN, {'a': 'YouZiDongXiangByList'}, {'DongXiang': groups}, 'traders_trend.json')

    # Page 27: the web-call list of traders, and each trader's stocks.
    content = []
    for trader in TRADERS:
        # The trader's stocks add up to its row: one stock a buy or a sell.
        buys, sells = rng.randint(1, 6), rng.randint(0, 5)
        bought = [rng.randint(8_000_000, 160_000_000) for _ in range(buys)]
        sold = [rng.randint(8_000_000, 120_000_000) for _ in range(sells)]
        content.append([trader, buys, sum(bought) + 0.4, sells, sum(sold), sum(bought) - sum(sold), buys + sells])
        sides = [('B', a) for a in bought] + [('S', a) for a in sold]
        rng.shuffle(sides)
        stocks = []
        for (code, _), (side, amount) in zip(rng.sample(STOCKS, len(sides)), sides):
            buy = amount if side == 'B' else 0
            sell = amount if side == 'S' else 0
            stocks.append([code, '', '，'.join(rng.sample(PLATES, 3)), buy, sell, buy - sell, rng.choice(SEATS),
                           side])
        route('/TQLEX', {'Entry': 'CWServ.pcwebcall_yzfp_mmmx', '$body': json.dumps(trader, ensure_ascii=False)},
              {'ResultSets': [{'Content': stocks}]}, 'traders_detail_%02d.json' % TRADERS.index(trader))
    route('/TQLEX', {'Entry': 'CWServ.pcwebcall_yzfp_yzdx'}, {'ResultSets': [{'Content': content}]},
          'traders_webcall.json')

    replace_routes(PREFIXES, routes)


if __name__ == '__main__':
    main()
