#!/usr/bin/env python3
"""Writes every demo reply from the market model (tools/demo_model.py), one generator per group of pages, into a
folder: its routes in demo-routes.json and the replies in demo/. The build runs it into build/demo-data; the output
is the same on every run:

    python3 tools/gen_demo.py <folder>

The folder is written whole under another name and then put in place, so a run that fails leaves no half demo.
"""
import json
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# Files written by hand: the watch list, the settings the demo starts with, and the mood series, whose days reach
# far before the model's.
FILES = os.path.join(HERE, 'demo_files')
# Routes that no generator writes. A route's file is looked for beside the routes file, then among the test
# fixtures (the start-up replies and a few unit-test replies answer here too).
BASE_ROUTES = [
    {'path': '/vrnGetCode/', 'keys': {}, 'file': 'demo/review_index.json'},
    {'path': '/jcydCookies/', 'keys': {}, 'file': 'startup/cookie.json'},
    {'path': '/update.json', 'keys': {}, 'file': 'startup/update_same.json'},
    {'path': '/w1/api/index.php', 'keys': {}, 'file': 'demo/empty.json'},
    {'path': '/w1/api/index.php', 'keys': {'a': 'GetPlateInfo'}, 'file': 'vrnzt/plates.json'},
    {'path': '/w1/api/index.php', 'keys': {'a': 'KLineZhangTingReason'}, 'file': 'vrnzt/reason_000001.json'},
    {'path': '/quote2/w1/api/index.php', 'keys': {'a': 'GetKLineZhangTing'}, 'file': 'ztb/today_000001.json'},
    {'path': '/getTopicDTPool', 'keys': {}, 'file': 'downpages/dtb_empty.jsonp'},
    {'path': '/quote2/w1/api/index.php', 'keys': {}, 'file': 'demo/empty.json'},
    {'path': '/TQLEX', 'keys': {'Entry': 'CWServ.cfg_tk_scqx'}, 'file': 'demo/sentiment_scqx.json'},
]


def generate(folder):
    part = folder.rstrip('/') + '.part'
    shutil.rmtree(part, ignore_errors=True)
    os.makedirs(os.path.join(part, 'demo'))
    for name in sorted(os.listdir(FILES)):
        shutil.copyfile(os.path.join(FILES, name), os.path.join(part, 'demo', name))
    with open(os.path.join(part, 'demo', 'empty.json'), 'w', encoding='utf-8') as f:
        f.write('{}')
    with open(os.path.join(part, 'demo-routes.json'), 'w', encoding='utf-8') as f:
        json.dump(BASE_ROUTES, f, ensure_ascii=False, indent=1)
    # The generators read their folder when first imported.
    os.environ['DEMO_DATA'] = part
    sys.path.insert(0, HERE)
    import gen_demo_auction
    import gen_demo_fixtures
    import gen_demo_market
    import gen_demo_news
    import gen_demo_reviews
    import gen_demo_screening
    import gen_demo_themes
    import gen_demo_traders
    import gen_rotation_demo
    for generator in (gen_demo_fixtures, gen_rotation_demo, gen_demo_market, gen_demo_traders, gen_demo_themes,
                      gen_demo_screening, gen_demo_reviews, gen_demo_auction, gen_demo_news):
        generator.main()
    shutil.rmtree(folder, ignore_errors=True)
    os.rename(part, folder)


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit('usage: gen_demo.py <folder>')
    generate(os.path.abspath(sys.argv[1]))
