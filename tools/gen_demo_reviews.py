#!/usr/bin/env python3
"""Writes the demo's sample replies of the review-picture page (page 12) and the topic page (page 21): the day's
review articles with their pictures, the community's review diagrams, the topics of tomorrow with their texts, the
review-date index of the demo, and their routes in the demo's demo-routes.json.

Pictures are drawn with ImageMagick's convert and served by the fake service itself: a reply names them under
"{{service}}", which the fake service replaces by its own address. Run it again after a change; it replaces the
routes it wrote before and leaves every other route as it is:

    python3 tools/gen_demo_reviews.py
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_demo_fixtures import M, OUT, ROOT, replace_routes, write_reply as write  # noqa: E402

# Every file this script writes starts with one of these; its routes are the ones it replaces. The review index
# is written here too, but its route stays among the start-up routes.
PREFIXES = ('review_2', 'review_article_', 'review_diagram_', 'topic')
VRN = '/w1/api/index.php'
DIAGRAM = '/jystock-app/api/v1/action/diagram-url'
PICTURES = '/demo-pictures/'
SERVICE = '{{service}}'
FONT = 'Noto-Sans-CJK-SC'
BOLD = 'Noto-Sans-CJK-SC-Bold'

# The demo's trading days, newest first; the review index lists an article for the first three.
DAYS = list(M.days)
ARTICLE_DAYS = DAYS[:3]


def ladders_of(day):
    """The themes of the day with their limit-up stocks (name, boards, first seal time, reason), from the model."""
    groups = {}
    for q in M.limit_ups(day):
        groups.setdefault(M.plate_of(day, q.stock.code), []).append(
            (q.stock.name, q.boards, q.first_time[:5], q.reason.split('+')[-1]))
    ranked = sorted(groups.items(), key=lambda g: (-len(g[1]), g[0]))[:6]
    return [(theme, members[:4]) for theme, members in ranked]


LADDERS = {d: ladders_of(d) for d in DAYS}


def theme_count(day, theme):
    """All limit-ups of a theme: the ladders show at most four of them."""
    return sum(1 for q in M.limit_ups(day) if M.plate_of(day, q.stock.code) == theme)

MONTH_DAY = {d: '%d月%d日' % (int(d[5:7]), int(d[8:10])) for d in DAYS}


def draw(name, width, height, commands):
    """Draws a picture from ImageMagick draw primitives; returns its fixture name."""
    path = os.path.join(ROOT, OUT, name)
    subprocess.run(['convert', '-size', '%dx%d' % (width, height), 'xc:white', '-draw', '\n'.join(commands),
                    '-strip', '-colors', '64', 'PNG8:' + path], check=True)
    return OUT + '/' + name


def text(x, y, size, colour, words, font=FONT):
    return "font '%s' font-size %d fill '%s' text %d,%d '%s'" % (font, size, colour, x, y, words.replace("'", ''))


def ladder_picture(day):
    """The day's limit-up ladder: one band per board height, its stocks with time and reason."""
    stocks = [(s, theme) for theme, members in LADDERS[day] for s in members]
    heights = sorted({s[1] for s, _ in stocks}, reverse=True)
    width, row = 900, 34
    lines = sum(max(1, (sum(1 for s, _ in stocks if s[1] == h) + 2) // 3) for h in heights)
    height = 110 + lines * row + len(heights) * 10 + 40
    c = ["fill '#c8102e' rectangle 0,0 %d,64" % width,
         text(24, 44, 28, 'white', '%s 涨停梯队' % MONTH_DAY[day], BOLD),
         text(width - 250, 44, 18, '#ffe3a3', '涨停 %d 家  最高 %d 板' % (M.count(day, 'up'), heights[0]))]
    y = 84
    for h in heights:
        members = [(s, theme) for s, theme in stocks if s[1] == h]
        band = max(1, (len(members) + 2) // 3) * row
        c.append("fill '%s' rectangle 0,%d %d,%d" % ('#fff4f4' if h > 1 else '#fafafa', y, width, y + band))
        c.append("fill '#c8102e' rectangle 0,%d 86,%d" % (y, y + band))
        c.append(text(18, y + band // 2 + 9, 24, 'white', '%d板' % h if h > 1 else '首板', BOLD))
        for i, (s, theme) in enumerate(members):
            x = 100 + (i % 3) * 266
            yy = y + (i // 3) * row + 24
            c.append(text(x, yy, 19, '#1a1a1a', s[0], BOLD))
            c.append(text(x + 90, yy, 14, '#c8102e', s[2]))
            c.append(text(x + 140, yy, 14, '#555555', s[3]))
        y += band + 10
        c.append("stroke '#eeeeee' line 0,%d %d,%d stroke none" % (y - 5, width, y - 5))
    c.append(text(24, y + 24, 14, '#999999', '数据来源: 交易所公开信息  仅供复盘参考'))
    return draw('review_%s_ladder.png' % day, width, y + 40, c)


def theme_picture(day):
    """The day's themes by count of limit-ups, as bars."""
    themes = LADDERS[day]
    width, bar = 900, 46
    height = 90 + len(themes) * bar + 40
    most = max(theme_count(day, t) for t, _ in themes)
    c = ["fill '#1f3b73' rectangle 0,0 %d,58" % width,
         text(24, 40, 26, 'white', '%s 题材分布' % MONTH_DAY[day], BOLD)]
    for i, (theme, members) in enumerate(themes):
        y = 80 + i * bar
        length = int(480 * theme_count(day, theme) / most)
        c.append(text(24, y + 26, 20, '#1a1a1a', theme, BOLD))
        c.append("fill '#e8463a' rectangle 150,%d %d,%d" % (y + 6, 150 + length, y + 34))
        c.append(text(160 + length, y + 28, 18, '#e8463a', '%d家' % theme_count(day, theme), BOLD))
        lead = max(members, key=lambda s: s[1])
        c.append(text(700, y + 27, 16, '#555555', '龙头 %s %d板' % (lead[0], lead[1])))
    return draw('review_%s_themes.png' % day, width, height, c)


def diagram_picture(day):
    """The community's review diagram: a grid of theme columns, each with its stocks and boards."""
    themes = LADDERS[day]
    columns = 3
    width, cell = 960, 300
    rows_of = [themes[i:i + columns] for i in range(0, len(themes), columns)]
    heights = [60 + max(len(m) for _, m in r) * 30 + 16 for r in rows_of]
    height = 80 + sum(heights) + len(heights) * 14 + 30
    c = ["fill '#fdf6e3' rectangle 0,0 %d,%d" % (width, height),
         text(24, 48, 30, '#b22222', '%s 涨停简图' % day, BOLD),
         text(width - 220, 48, 16, '#8a6d3b', '韭研公社 复盘')]
    y = 76
    for r, h in zip(rows_of, heights):
        for i, (theme, members) in enumerate(r):
            x = 16 + i * (cell + 16)
            c.append("fill 'white' stroke '#e0c9a6' rectangle %d,%d %d,%d stroke none" % (x, y, x + cell, y + h))
            c.append("fill '#b22222' rectangle %d,%d %d,%d" % (x, y, x + cell, y + 44))
            c.append(text(x + 14, y + 31, 21, 'white', '%s (%d)' % (theme, theme_count(day, theme)), BOLD))
            for j, s in enumerate(members):
                yy = y + 72 + j * 30
                c.append(text(x + 14, yy, 18, '#1a1a1a', s[0]))
                c.append(text(x + 110, yy, 18, '#b22222', '%d板' % s[1] if s[1] > 1 else '首板', BOLD))
                c.append(text(x + 170, yy, 14, '#777777', s[3]))
        y += h + 14
    return draw('review_%s_diagram.png' % day, width, height, c)


def article(day, pictures):
    themes = LADDERS[day]
    # The day's count, as the header and the pools give it; the ladders list only the first stocks of each theme.
    count = M.count(day, 'up')
    top = max((s for _, m in themes for s in m), key=lambda s: s[1])
    strongest = max(themes, key=lambda t: theme_count(day, t[0]))
    return ('<h2>%s涨停复盘</h2>'
            '<p>今日两市共 <b>%d</b> 只个股涨停，连板高度 %d 板（%s）。%s方向最强，共 %d 家涨停，'
            '资金聚焦政策催化与业绩兑现两条主线。</p>'
            '<p><img src="%s"></p>'
            '<h3>题材分布</h3>'
            '<p>%s</p>'
            '<p><img src="%s"></p>'
            '<p style="color:#888">以上内容仅为盘后复盘整理，不构成投资建议。</p>'
            % (MONTH_DAY[day], count, top[1], top[0], strongest[0], theme_count(day, strongest[0]),
               pictures[0], '；'.join('%s：%s' % (t, '、'.join(s[0] for s in m)) for t, m in themes), pictures[1]))


TOPICS = [
    ('明日', [
        ('7101', '低空经济：深圳eVTOL航线获批，产业链迎密集催化', '2024-05-17', 18652,
         '<p><b>事件：</b>深圳首条eVTOL跨城航线获批，多地出台低空经济专项扶持政策。</p>'
         '<p><b>关注：</b>万丰奥威（整机）、宗申动力（航空发动机）、中信海直（通航运营）、山河智能（无人机）。</p>'
         '<p>板块连续三日放量，龙头5连板，明日关注分歧后的承接力度。</p>'),
        ('7102', '算力：英伟达财报前瞻，AI服务器订单饱满', '2024-05-17', 15230,
         '<p>英伟达将于下周公布季报，市场预期数据中心收入继续大幅增长。</p>'
         '<p>国内服务器厂商订单排产已至三季度，液冷渗透率快速提升。</p>'
         '<p><b>关注：</b>中科曙光、浪潮信息、工业富联、中际旭创、新易盛。</p>'),
        ('7103', '短剧游戏：AI短剧平台上线，版号发放提速', '2024-05-17', 12018,
         '<p>头部平台上线AI生成短剧专区，5月游戏版号数量创年内新高。</p>'
         '<p><b>关注：</b>中文在线、掌阅科技、巨人网络、昆仑万维。</p>'),
        ('7104', '文化传媒：数字文化产业政策密集出台', '2024-05-17', 9876,
         '<p>国常会部署推进文化数字化，国企传媒估值重塑逻辑延续。</p>'
         '<p><b>关注：</b>国脉文化（4连板）、粤传媒、引力传媒、思美传媒。</p>'),
    ]),
    ('本周', [
        ('7105', '半导体：大基金三期成立，注册资本超三千亿', '2024-05-16', 14120,
         '<p>国家集成电路产业投资基金三期注册成立，重点投向设备、材料与先进封装。</p>'
         '<p><b>关注：</b>北方华创、中芯国际、通富微电、长电科技、兆易创新。</p>'),
        ('7106', '旅游酒店：假期出游数据超预期', '2024-05-16', 6620,
         '<p>五一假期国内出游人次同比增长，暑期预订量提前走高。</p>'
         '<p><b>关注：</b>西安旅游、祥源文旅。</p>'),
        ('7107', '卫星互联网：低轨卫星组网加速', '2024-05-15', 7315,
         '<p>低轨卫星批量发射进入密集期，地面终端招标陆续启动。</p>'
         '<p><b>关注：</b>中国卫星、航天发展、中国联通。</p>'),
        ('7108', '固态电池：多家车企公布装车时间表', '2024-05-15', 8940,
         '<p>半固态电池量产装车，全固态电池样品送测。</p>'
         '<p><b>关注：</b>宁德时代、比亚迪、汇川技术。</p>'),
        ('7109', '华为产业链：新品发布会定档', '2024-05-14', 11205,
         '<p>华为将于下周举行新品发布会，鸿蒙原生应用数量突破四千。</p>'
         '<p><b>关注：</b>拓维信息、软通动力、立讯精密、歌尔股份。</p>'),
        ('7110', '并购重组：新规落地，优化重组审核', '2024-05-14', 5520,
         '<p>证监会发布支持并购重组的若干措施，鼓励产业链整合。</p>'
         '<p><b>关注：</b>京城股份、美利云。</p>'),
    ]),
]


def main():
    routes = []

    def route(path, keys, name):
        routes.append({'path': path, 'keys': keys, 'file': name})

    index = {'toDayDate': DAYS[0], 'allhistoryData1': DAYS[1:5], 'allhistoryData2': DAYS[5:],
             'historyZtfpDate': []}
    for n, day in enumerate(ARTICLE_DAYS):
        msg = '95%02d' % (17 - n)
        index['historyZtfpDate'].append([day, msg])
        ladder, themes = ladder_picture(day), theme_picture(day)
        for picture in (ladder, themes):
            route(PICTURES + os.path.basename(picture), {}, picture)
        body = article(day, [SERVICE + PICTURES + os.path.basename(ladder),
                             SERVICE + PICTURES + os.path.basename(themes)])
        route(VRN, {'c': 'ForumsMsgJX', 'a': 'GetInfo', 'MsgID': msg},
              write('review_article_%s.json' % day, {'Msg': {'MsgID': msg, 'Title': '涨停复盘', 'Content': body}}))
        diagram = diagram_picture(day)
        route(PICTURES + os.path.basename(diagram), {}, diagram)
        route(DIAGRAM, {'$body': '"%s"' % day},
              write('review_diagram_%s.json' % day, {'errCode': '0', 'data': SERVICE + PICTURES
                                                     + os.path.basename(diagram)}))
    # Older days: the diagram is not out.
    route(DIAGRAM, {}, write('review_diagram_none.json', {'errCode': '0', 'data': ''}))
    write('review_index.json', index)

    groups = []
    for group, topics in TOPICS:
        groups.append({'Name': group, 'List': [{'ID': i, 'Title': t, 'Day': d, 'HotVal': h}
                                               for i, t, d, h, _ in topics]})
        for i, _, _, _, content in topics:
            route(VRN, {'a': 'InfoGet', 'c': 'Topic', 'ID': i}, write('topic_%s.json' % i, {'ID': i, 'Content': content}))
    route(VRN, {'a': 'InfoList', 'c': 'Topic'}, write('topics.json', {'List': groups}))

    replace_routes(PREFIXES, routes)

if __name__ == '__main__':
    main()
