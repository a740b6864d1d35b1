#!/usr/bin/env python3
"""Writes every demo reply from the market model (tools/demo_model.py), one generator per group of pages, and their
routes in tests/fixtures/demo-routes.json. The output is the same on every run:

    python3 tools/gen_demo.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_demo_auction  # noqa: E402
import gen_demo_fixtures  # noqa: E402
import gen_demo_market  # noqa: E402
import gen_demo_news  # noqa: E402
import gen_demo_reviews  # noqa: E402
import gen_demo_screening  # noqa: E402
import gen_demo_themes  # noqa: E402
import gen_demo_traders  # noqa: E402
import gen_rotation_demo  # noqa: E402

if __name__ == '__main__':
    for generator in (gen_demo_fixtures, gen_rotation_demo, gen_demo_market, gen_demo_traders, gen_demo_themes,
                      gen_demo_screening, gen_demo_reviews, gen_demo_auction, gen_demo_news):
        generator.main()
