#!/usr/bin/env python3
"""The demo's market: one seeded model of a few hundred real A-share stocks over the demo's trading days, from which
every sample reply of the demo is written (tools/gen_demo.py). Run on its own it prints a summary of each day.

Everything follows from the seed: the same model on every run. Per stock and day it holds the previous close, open,
high, low and close (two decimals), the limit prices computed from the previous close as the exchanges round them
(half up to the cent), limit-up stocks at exactly their limit with their first and last limit-up time, the call
auction before 09:25, volume, amount, turnover and market values that follow from the price, the consecutive boards,
plates and themes with their member stocks, dragon-tiger seats and popularity ranks.
"""
import datetime
import math
import random
from decimal import ROUND_HALF_UP, Decimal

SEED = 20240517

# The trading days the start-up index of the demo lists, newest first; the day before the oldest gives its closes.
DAYS = ['2024-05-17', '2024-05-16', '2024-05-15', '2024-05-14', '2024-05-13', '2024-05-10', '2024-05-09',
        '2024-05-08']
NEWEST = DAYS[0]

# Plates of the market with their stocks, a stock's first plate is its industry. A code listed again in a later
# plate (without its name) is a member there too.
PLATES = [
    ('低空经济', '801901', '002085 万丰奥威, 001696 宗申动力, 000099 中信海直, 002097 山河智能, 600038 中直股份, '
     '300900 广联航空, 600316 洪都航空, 000768 中航西飞, 300424 航新科技, 300696 爱乐达, 300719 安达维尔, '
     '688066 航天宏图, 002389 航天彩虹, 300159 新研股份, 603766 隆鑫通用, 600391 航发科技'),
    ('算力', '801902', '603019 中科曙光, 000977 浪潮信息, 002261 拓维信息, 000938 紫光股份, 601138 工业富联, '
     '000066 中国长城, 000034 神州数码, 300442 润泽科技, 300738 奥飞数据, 300383 光环新网, 300017 网宿科技, '
     '603881 数据港, 002396 星网锐捷, 301165 锐捷网络, 839493 并行科技, 872808 曙光数创, 000158 常山北明, '
     '688041 海光信息, 688256 寒武纪'),
    ('光模块', '801903', '300308 中际旭创, 300502 新易盛, 300394 天孚通信, 002281 光迅科技, 603083 剑桥科技, '
     '688498 源杰科技, 688313 仕佳光子, 688195 腾景科技, 688048 长光华芯, 000988 华工科技, 600498 烽火通信, '
     '600522 中天科技, 600487 亨通光电, 002463 沪电股份, 300476 胜宏科技'),
    ('半导体', '801904', '688981 中芯国际, 002371 北方华创, 688012 中微公司, 600584 长电科技, 002156 通富微电, '
     '603986 兆易创新, 300223 北京君正, 688008 澜起科技, 603501 韦尔股份, 600460 士兰微, 688072 拓荆科技, '
     '688082 盛美上海, 688120 华海清科, 688147 微导纳米, 688200 华峰测控, 300604 长川科技, 300567 精测电子, '
     '300666 江丰电子, 300346 南大光电, 300236 上海新阳, 688126 沪硅产业, 688396 华润微, 688037 芯源微, '
     '301269 华大九天, 301095 广立微, 688521 芯原股份, 603160 汇顶科技, 603893 瑞芯微, 688099 晶晨股份, '
     '688608 恒玄科技, 688220 翱捷科技, 688047 龙芯中科, 600171 上海贝岭, 600877 电科芯片, 605111 新洁能, '
     '605358 立昂微, 603690 至纯科技, 300661 圣邦股份, 300782 卓胜微, 002049 紫光国微, 430139 华岭股份, '
     '300456 赛微电子'),
    ('存储芯片', '801905', '301308 江波龙, 001309 德明利, 688525 佰维存储, 688110 东芯股份, 603986, 300223, '
     '688008, 000021 深科技'),
    ('人工智能', '801906', '002230 科大讯飞, 300418 昆仑万维, 688111 金山办公, 300496 中科创达, 600588 用友网络, '
     '301236 软通动力, 300229 拓尔思, 300170 汉得信息, 300339 润和软件, 300624 万兴科技, 688327 云从科技, '
     '688088 虹软科技, 688787 海天瑞声, 688207 格灵深瞳, 688343 云天励飞, 688031 星环科技, 688228 开普云, '
     '688158 优刻得, 601360 三六零, 002362 汉王科技, 600410 华胜天成, 600797 浙大网新, 603859 能科科技, '
     '002195 岩山科技, 830799 艾融软件'),
    ('人形机器人', '801907', '300124 汇川技术, 688017 绿的谐波, 300024 机器人, 688165 埃夫特, 688400 凌云光, '
     '688320 禾川科技, 603728 鸣志电器, 603666 亿嘉和, 603662 柯力传感, 300161 华中数控, 002050 三花智控, '
     '600580 卧龙电驱, 600699 均胜电子, 300007 汉威科技, 002402 和而泰, 430418 苏轴股份, 603306 华懋科技'),
    ('华为概念', '801908', '601127 赛力斯, 000063 中兴通讯, 002261, 300339, 002456 欧菲光, 600745 闻泰科技, '
     '002241 歌尔股份, 002475 立讯精密, 000725 京东方A, 603296 华勤技术, 603118 共进股份, 603220 中贝通信, '
     '600418 江淮汽车, 000572 海马汽车, 002583 海能达, 600536 中国软件, 600756 浪潮软件, 600718 东软集团'),
    ('短剧游戏', '801909', '300364 中文在线, 603533 掌阅科技, 002558 巨人网络, 002555 三七互娱, 002602 世纪华通, '
     '002624 完美世界, 300043 星辉娱乐, 300315 掌趣科技, 300459 汤姆猫, 300113 顺网科技, 002354 天娱数科, '
     '002131 利欧股份, 600986 浙文互联, 301171 易点天下'),
    ('文化传媒', '801910', '600640 国脉文化, 002181 粤传媒, 603598 引力传媒, 002712 思美传媒, 300058 蓝色光标, '
     '002027 分众传媒, 603000 人民网, 600637 东方明珠, 600633 浙数文化, 600880 博瑞传播, 000917 电广传媒, '
     '300251 光线传媒, 300413 芒果超媒, 300027 华谊兄弟, 300182 捷成股份, 002739 万达电影, 000681 视觉中国, '
     '605168 三人行, 600839 四川长虹'),
    ('旅游酒店', '801911', '600576 祥源文旅, 000610 西安旅游, 601888 中国中免, 000069 华侨城A, 600004 白云机场, '
     '600009 上海机场, 603123 翠微股份, 600138 中青旅'),
    ('固态电池', '801912', '300750 宁德时代, 300014 亿纬锂能, 002074 国轩高科, 002709 天赐材料, 002812 恩捷股份, '
     '300073 当升科技, 300919 中伟股份, 603799 华友钴业, 002460 赣锋锂业, 002466 天齐锂业, 835185 贝特瑞, '
     '002407 多氟多, 002340 格林美, 301358 湖南裕能, 300450 先导智能, 300207 欣旺达, 001283 豪鹏科技, '
     '836239 长虹能源'),
    ('汽车整车', '801913', '002594 比亚迪, 601633 长城汽车, 000625 长安汽车, 600104 上汽集团, 601127, 600418, '
     '000572, 002920 德赛西威, 600660 福耀玻璃, 000338 潍柴动力, 000559 万向钱潮, 301550 斯菱股份'),
    ('军工', '801914', '600760 中航沈飞, 600893 航发动力, 600118 中国卫星, 000547 航天发展, 600150 中国船舶, '
     '601989 中国重工, 000768, 600862 中航高科, 600879 航天电子, 600372 中航机载, 002179 中航光电, '
     '002413 雷科防务, 300474 景嘉微, 688002 睿创微纳, 688270 臻镭科技, 688375 国博电子, 688311 盟升电子, '
     '000901 航天科技, 002190 成飞集成'),
    ('卫星导航', '801915', '002151 北斗星通, 002465 海格通信, 300045 华力创通, 300101 振芯科技, 300177 中海达, '
     '601698 中国卫通, 688568 中科星图, 600118, 002792 通宇通讯, 603236 移远通信, 430090 同辉信息'),
    ('消费电子', '801916', '002475, 002241, 300433 蓝思科技, 300136 信维通信, 300115 长盈精密, 002938 鹏鼎控股, '
     '688036 传音控股, 300866 安克创新, 688169 石头科技, 603296, 000100 TCL科技, 000050 深天马A, '
     '000070 特发信息, 837821 则成电子'),
    ('白酒', '801917', '600519 贵州茅台, 000858 五粮液, 000568 泸州老窖, 600809 山西汾酒, 002304 洋河股份, '
     '000596 古井贡酒, 603369 今世缘'),
    ('食品饮料', '801918', '603288 海天味业, 600887 伊利股份, 000895 双汇发展, 600600 青岛啤酒, 605499 东鹏饮料, '
     '600365 ST通葡, 832735 德源药业'),
    ('银行', '801919', '000001 平安银行, 600036 招商银行, 601398 工商银行, 601288 农业银行, 601939 建设银行, '
     '601988 中国银行, 601328 交通银行, 601166 兴业银行, 600000 浦发银行, 600016 民生银行, 600015 华夏银行, '
     '600919 江苏银行, 002142 宁波银行'),
    ('证券', '801920', '300059 东方财富, 600030 中信证券, 601211 国泰君安, 601688 华泰证券, 600837 海通证券, '
     '000776 广发证券, 600999 招商证券, 600958 东方证券, 601236 红塔证券, 601059 信达证券, 601099 太平洋, '
     '600061 国投资本, 300033 同花顺, 600570 恒生电子'),
    ('保险', '801921', '601318 中国平安, 601628 中国人寿, 601601 中国太保'),
    ('医药', '801922', '600276 恒瑞医药, 603259 药明康德, 300760 迈瑞医疗, 600436 片仔癀, 000538 云南白药, '
     '600085 同仁堂, 600196 复星医药, 600332 白云山, 300015 爱尔眼科, 300122 智飞生物, 300142 沃森生物, '
     '000661 长春高新, 300896 爱美客, 688271 联影医疗, 002007 华兰生物, 002432 九安医疗, 000504 南华生物, '
     '000516 国际医学, 430047 诺思兰德, 833819 颖泰生物'),
    ('光伏', '801923', '601012 隆基绿能, 300274 阳光电源, 600438 通威股份, 002459 晶澳科技, 688599 天合光能, '
     '688223 晶科能源, 688303 大全能源, 605117 德业股份, 002129 TCL中环, 300316 晶盛机电, 688516 奥特维, '
     '603628 清源股份, 600089 特变电工, 838402 硅烷科技, 835368 连城数控'),
    ('电力', '801924', '600900 长江电力, 600011 华能国际, 600795 国电电力, 600905 三峡能源, 600025 华能水电, '
     '001289 龙源电力, 600406 国电南瑞, 002028 思源电气, 601877 正泰电器, 301155 海力风电, 300153 科泰电源'),
    ('有色金属', '801925', '601899 紫金矿业, 600111 北方稀土, 600362 江西铜业, 600547 山东黄金, 600489 中金黄金, '
     '000831 中国稀土, 600392 盛和资源, 000878 云南铜业, 000762 西藏矿业, 000792 盐湖股份, 001203 大中矿业, '
     '002176 江特电机, 831152 昆工科技'),
    ('煤炭石油', '801926', '601088 中国神华, 601225 陕西煤业, 600188 兖矿能源, 601857 中国石油, 600028 中国石化, '
     '600938 中国海油, 600346 恒力石化, 002493 荣盛石化'),
    ('通信运营', '801927', '600941 中国移动, 601728 中国电信, 600050 中国联通, 002123 梦网科技, 002512 达华智能'),
    ('家电', '801928', '000333 美的集团, 000651 格力电器, 600690 海尔智家, 600839'),
    ('地产基建', '801929', '000002 万科A, 600048 保利发展, 001979 招商蛇口, 601668 中国建筑, 601390 中国中铁, '
     '601186 中国铁建, 601800 中国交建, 601117 中国化学, 600585 海螺水泥, 002271 东方雨虹, 000090 天健集团, '
     '600176 中国巨石, 002080 中材科技, 000609 ST中迪, 600306 *ST商城, 000506 *ST中润'),
    ('交运物流', '801930', '601006 大秦铁路, 600018 上港集团, 601919 中远海控, 002352 顺丰控股, 601111 中国国航, '
     '600029 南方航空, 600115 中国东航, 601766 中国中车, 688009 中国通号, 688187 时代电气'),
    ('机械设备', '801931', '600031 三一重工, 000157 中联重科, 000425 徐工机械, 600019 宝钢股份, 600010 包钢股份, '
     '002001 新和成, 600309 万华化学, 600183 生益科技, 002236 大华股份, 002415 海康威视, 832522 纳科诺尔, '
     '838171 邦德股份, 603106 恒银科技, 603729 龙韵股份, 300411 金盾股份, 605588 冠石科技'),
    ('数据要素', '801932', '300212 易华录, 002315 焦点科技, 688561 奇安信, 300454 深信服, 002410 广联达, '
     '688777 中控技术, 600288 大恒科技, 600135 乐凯胶片, 600520 文一科技, 000815 美利云, 000735 罗牛山, '
     '300096 ST易联众, 002289 ST宇顺, 002052 ST同洲, 600321 ST正源, 600200 ST苏吴, 300799 *ST左江, '
     '920099 瑞华技术, 837592 华信永道, 430198 微创光电, 002222 福晶科技, 600860 京城股份, 603899 晨光股份, '
     '603833 欧派家居, 002311 海大集团, 002714 牧原股份, 000876 新希望, 002602, 688629 华丰科技, '
     '300742 *ST越博, 002229 鸿博股份, 600289 ST信通'),
]

# Sub-reasons of a plate's limit-up stocks.
REASONS = {
    '低空经济': ['eVTOL', '通航运营', '无人机', '航空发动机', '空管系统'],
    '算力': ['AI服务器', '液冷', '算力租赁', '华为昇腾', '智算中心'],
    '光模块': ['800G光模块', 'CPO', '光芯片', '高速连接'],
    '半导体': ['封测', '刻蚀设备', '国产替代', '先进封装', 'IGBT'],
    '存储芯片': ['存储涨价', 'HBM', '企业级SSD'],
    '人工智能': ['AI大模型', 'AI应用', 'Kimi概念', '多模态'],
    '人形机器人': ['减速器', '伺服电机', '传感器', '灵巧手'],
    '华为概念': ['鸿蒙', '问界', '华为海思', '智选车'],
    '短剧游戏': ['AI短剧', '短剧平台', '游戏版号', '小游戏'],
    '文化传媒': ['数字文化', '国企传媒', '营销', 'IP经济'],
    '旅游酒店': ['免税', '文旅', '五一出行'],
    '固态电池': ['固态电解质', '锂电材料', '钠电池'],
    '汽车整车': ['新能源车', '以旧换新', '智能驾驶'],
    '军工': ['大飞机', '军工信息化', '船舶'],
    '卫星导航': ['北斗导航', '卫星互联网', '商业航天'],
    '消费电子': ['AI手机', 'AI PC', '苹果产业链'],
    '数据要素': ['数据确权', '国企改革', '并购重组', '业绩扭亏'],
}
GENERIC_REASONS = ['业绩预增', '并购重组', '国企改革', '回购增持', '订单落地', '股权转让']

BOARD_LIMITS = {'main': 10, 'chinext': 20, 'star': 20, 'bj': 30, 'st': 5}
# Hot plates of each day, oldest first: the money rotates from one theme to the next.
HOT = {
    '2024-05-08': ['半导体', '人工智能', '旅游酒店'],
    '2024-05-09': ['低空经济', '半导体', '固态电池'],
    '2024-05-10': ['低空经济', '短剧游戏', '数据要素'],
    '2024-05-13': ['低空经济', '文化传媒', '算力'],
    '2024-05-14': ['文化传媒', '短剧游戏', '有色金属'],
    '2024-05-15': ['低空经济', '算力', '旅游酒店'],
    '2024-05-16': ['低空经济', '光模块', '文化传媒'],
    '2024-05-17': ['低空经济', '算力', '短剧游戏', '文化传媒'],
}
# Closes near the real ones of mid-May 2024, for the stocks a trader knows by their price.
KNOWN_PRICES = {'600519': 1715.0, '300750': 195.0, '000858': 157.0, '601318': 45.6, '600036': 34.5, '000001': 10.6,
                '002594': 224.0, '300059': 13.6, '688981': 46.5, '601398': 5.78, '600900': 27.2, '688041': 80.2,
                '300308': 159.0, '688256': 180.0, '603288': 42.5, '600941': 104.0, '601138': 22.8,
                '000333': 70.5, '000651': 42.0, '601899': 17.9, '601012': 21.6, '688111': 263.0}
# Float market values near the real ones (in 100 million yuan) for the stocks a trader knows by their size.
KNOWN_VALUES = {'600519': 21000, '601398': 17000, '300750': 7500, '601318': 4600, '600036': 6900, '600900': 6600,
                '600941': 2200, '000858': 6000, '688981': 900, '002594': 2600, '300059': 2000, '300308': 1700,
                '688041': 1800, '688256': 700, '603288': 2300, '601138': 4500, '000333': 4800, '000651': 2300,
                '601899': 3700, '601012': 1600, '688111': 1200, '000001': 2050}
# The heaviest stocks move, but do not close at or break from their limits: a trader knows they seldom do.
HEAVYWEIGHTS = set(KNOWN_VALUES) | {'601288', '601939', '601988', '601857', '601088', '300760'}
NAME_OF_PLATE_ID = {pid: name for name, pid, _ in PLATES}


def cents(value):
    """A price rounded to the cent half up, as the exchanges round limit prices."""
    return float(Decimal(repr(value)).quantize(Decimal('0.01'), rounding=ROUND_HALF_UP))


def board_of(code, name=''):
    if 'ST' in name:
        return 'st' if code.startswith(('60', '00')) else ('chinext' if code.startswith('30') else 'star')
    if code.startswith(('300', '301')):
        return 'chinext'
    if code.startswith('688'):
        return 'star'
    if code.startswith(('8', '4', '92')):
        return 'bj'
    return 'main'


def market_of(code):
    """"SH", "SZ" or "BJ": the exchange of a code."""
    if code.startswith(('60', '68', '90')):
        return 'SH'
    if code.startswith(('8', '4', '92')):
        return 'BJ'
    return 'SZ'


def limit_pct(code, name=''):
    return BOARD_LIMITS[board_of(code, name)]


def limit_prices(code, name, prev):
    pct = limit_pct(code, name)
    return cents(prev * (100 + pct) / 100), cents(prev * (100 - pct) / 100)


def epoch(day, hhmmss):
    """Epoch seconds of a clock time ("hh:mm:ss") of a day on the exchange's clock (UTC+8)."""
    h, m, s = (int(x) for x in hhmmss.split(':'))
    d = datetime.datetime.strptime(day, '%Y-%m-%d').replace(hour=h, minute=m, second=s,
                                                            tzinfo=datetime.timezone(datetime.timedelta(hours=8)))
    return int(d.timestamp())


def session_time(rng, start='09:30:00', end='14:57:00'):
    """A clock time within the continuous sessions (09:30-11:30, 13:00-15:00), between start and end."""
    def secs(t):
        h, m, s = (int(x) for x in t.split(':'))
        return h * 3600 + m * 60 + s
    lo, hi = secs(start), secs(end)
    while True:
        t = rng.randint(lo, hi)
        if 9 * 3600 + 30 * 60 <= t <= 11 * 3600 + 30 * 60 or 13 * 3600 <= t <= 15 * 3600:
            return '%02d:%02d:%02d' % (t // 3600, t // 60 % 60, t % 60)


class Stock:
    def __init__(self, code, name, plates):
        self.code = code
        self.name = name
        self.plates = plates
        self.board = board_of(code, name)
        self.limit = BOARD_LIMITS[self.board]
        self.market = market_of(code)

    @property
    def industry(self):
        return self.plates[0]

    @property
    def concepts(self):
        """Its plates and the broad ones every list of concepts carries (margin trading, the connect)."""
        broad = {'bj': ['北交所概念'], 'st': ['ST板块']}.get(self.board)
        if broad is None:
            broad = ['融资融券', '沪股通' if self.market == 'SH' else '深股通']
        return self.plates + broad

    def prefixed(self, upper=False):
        return (self.market if upper else self.market.lower()) + self.code

    def dotted(self, shanghai='SH'):
        return self.code + '.' + (shanghai if self.market == 'SH' else self.market)


class Quote:
    """One stock on one day."""
    __slots__ = ('stock', 'day', 'prev', 'open', 'high', 'low', 'close', 'up_price', 'down_price', 'state', 'boards',
                 'board_text', 'first_time', 'last_time', 'open_times', 'volume', 'amount', 'turnover',
                 'float_value', 'total_value', 'seal_amount', 'auction_price', 'auction_amount', 'auction_volume',
                 'reason', 'main_net', 'rank', 'hot', 'up_days', 'days_n', 'volume_ratio', 'amplitude')

    @property
    def change(self):
        return round((self.close - self.prev) / self.prev * 100, 2)

    @property
    def change_amount(self):
        return round(self.close - self.prev, 2)

    @property
    def auction_change(self):
        return round((self.auction_price - self.prev) / self.prev * 100, 2)

    @property
    def limit_up(self):
        return self.state == 'up'


class Model:
    def __init__(self, seed=SEED):
        rng = random.Random(seed)
        self.stocks = {}
        self.plates = []  # (name, id, [codes])
        for name, pid, text in PLATES:
            members = []
            for item in text.split(','):
                item = item.strip()
                code, _, stock_name = item.partition(' ')
                if code not in self.stocks:
                    self.stocks[code] = Stock(code, stock_name, [])
                self.stocks[code].plates.append(name)
                members.append(code)
            self.plates.append((name, pid, members))
        self.codes = list(self.stocks)
        self.plate_members = {name: members for name, _, members in self.plates}
        self.plate_ids = {name: pid for name, pid, _ in self.plates}
        # The broad plates (margin trading, the connect, ST, Beijing) hold many stocks and rank with no theme.
        for i, broad in enumerate(['融资融券', '沪股通', '深股通', 'ST板块', '北交所概念']):
            self.plate_members[broad] = [c for c in self.codes if broad in self.stocks[c].concepts]
            self.plate_ids[broad] = str(801990 + i)
        # Shares and the first close of each stock.
        self.float_shares = {}
        self.total_shares = {}
        base = {}
        for code in self.codes:
            s = self.stocks[code]
            price = KNOWN_PRICES.get(code)
            if price is None:
                lo, hi = {'star': (15, 120), 'chinext': (8, 90), 'bj': (6, 40), 'st': (1.5, 6)}.get(s.board, (4, 60))
                price = math.exp(rng.uniform(math.log(lo), math.log(hi)))
            value = KNOWN_VALUES.get(code, 0) * 1e8 or math.exp(rng.uniform(math.log(25e8), math.log(900e8)))
            if s.board == 'bj':
                value = rng.uniform(8e8, 60e8)
            if s.board == 'st':
                value = rng.uniform(8e8, 40e8)
            self.float_shares[code] = int(value / price / 1e4) * 1e4
            self.total_shares[code] = int(self.float_shares[code] * rng.uniform(1.0, 1.6) / 1e4) * 1e4
            base[code] = cents(price)
        self.days = list(DAYS)
        self.quotes = {}  # day -> code -> Quote
        self._simulate(rng, base)
        self._market(rng)

    # The days oldest first, each day's closes the next day's previous closes.
    def _simulate(self, rng, base):
        prev_close = dict(base)
        streak = {c: 0 for c in self.codes}
        ups = {c: [] for c in self.codes}  # indexes of the days each stock closed at its limit
        # A few stocks come in with a run of boards already.
        light = [c for c in self.codes if c not in HEAVYWEIGHTS]
        for code in rng.sample(light, 14):
            streak[code] = rng.choice([1, 1, 1, 2, 2, 3])
            ups[code] = list(range(-streak[code], 0))
        for index, day in enumerate(reversed(self.days)):
            drng = random.Random(rng.random())
            hot = HOT.get(day, [])
            mood = drng.uniform(-0.6, 0.9)
            up_set = set()
            # Runs go on with a chance that falls with their height.
            for code, k in streak.items():
                if k and drng.random() < {1: 0.38, 2: 0.45, 3: 0.5, 4: 0.6}.get(k, 0.65):
                    up_set.add(code)
            for plate in hot:
                members = [c for c in self.plate_members[plate] if self.stocks[c].board != 'bj' and c not in HEAVYWEIGHTS]
                up_set.update(drng.sample(members, min(len(members), drng.randint(5, 9))))
            others = [c for c in light if c not in up_set]
            up_set.update(drng.sample(others, 46 - min(len(up_set), 40)))
            rest = [c for c in light if c not in up_set]
            broken = set(drng.sample(rest, 32))
            rest = [c for c in rest if c not in broken]
            down = set(drng.sample(rest, 32))
            today = {}
            for code in self.codes:
                s = self.stocks[code]
                q = Quote()
                q.stock, q.day = s, day
                q.prev = prev_close[code]
                q.up_price, q.down_price = limit_prices(code, s.name, q.prev)
                lim = s.limit / 100
                calm = 0.35 if code in HEAVYWEIGHTS else 1.0
                if code in up_set:
                    q.state = 'up'
                    q.close = q.up_price
                elif code in broken:
                    q.state = 'broken'
                    q.close = cents(q.prev * (1 + drng.uniform(lim * 0.2, lim * 0.85)))
                elif code in down:
                    q.state = 'down'
                    q.close = q.down_price
                else:
                    q.state = 'normal'
                    spread = lim * 0.22 * calm
                    chg = max(-lim * 0.8, min(lim * 0.75, drng.gauss(mood / 100, spread)))
                    q.close = cents(q.prev * (1 + chg))
                    if q.close >= q.up_price:
                        q.close = cents(q.up_price - 0.01)
                    if q.close <= q.down_price:
                        q.close = cents(q.down_price + 0.01)
                one_word = q.state == 'up' and streak[code] >= 1 and drng.random() < 0.25
                if one_word:
                    q.open = q.up_price
                elif q.state == 'down':
                    q.open = cents(q.prev * (1 + drng.uniform(-lim * 0.5, lim * 0.1)))
                else:
                    q.open = cents(q.prev * (1 + drng.uniform(-lim * 0.2, lim * 0.35) * calm))
                q.open = min(max(q.open, q.down_price), q.up_price)
                if q.state in ('up', 'broken'):
                    q.high = q.up_price
                else:
                    q.high = min(q.up_price, cents(max(q.open, q.close) * (1 + drng.uniform(0, lim * 0.2) * calm)))
                q.low = max(q.down_price, cents(min(q.open, q.close) * (1 - drng.uniform(0, lim * 0.2) * calm)))
                if one_word:
                    q.low = q.up_price if drng.random() < 0.6 else q.low
                if q.state == 'down':
                    q.low = q.down_price
                q.auction_price = q.open
                # Limit-up times: a one-word board seals at the auction's end.
                q.first_time = q.last_time = ''
                q.open_times = 0
                if q.state == 'up':
                    q.first_time = '09:25:00' if one_word else session_time(drng, '09:30:00', '14:50:00')
                    q.open_times = 0 if q.low == q.up_price else drng.choice([0, 0, 0, 1, 1, 2, 3])
                    q.last_time = q.first_time if not q.open_times else session_time(
                        drng, max(q.first_time, '09:31:00'), '14:56:00')
                    if q.last_time < q.first_time:
                        q.last_time = q.first_time
                elif q.state == 'broken':
                    q.first_time = session_time(drng, '09:30:00', '14:30:00')
                    q.last_time = session_time(drng, q.first_time, '14:56:00')
                    q.open_times = drng.randint(1, 6)
                streak[code] = streak[code] + 1 if q.state == 'up' else 0
                if q.state == 'up':
                    ups[code].append(index)
                q.boards = streak[code]
                recent = [i for i in ups[code] if i > index - 8]
                q.up_days = len(recent)
                q.days_n = index - recent[0] + 1 if recent else 0
                if q.state != 'up':
                    q.board_text = ''
                elif q.boards >= 2:
                    q.board_text = '%d连板' % q.boards
                elif q.up_days >= 2:
                    q.board_text = '%d天%d板' % (q.days_n, q.up_days)
                else:
                    q.board_text = '首板'
                fs = self.float_shares[code]
                # Big caps turn over less of their float than small ones.
                size = min(1.0, (150e8 / (q.prev * fs)) ** 0.45)
                turnover = (drng.uniform(0.4, 4.0) if q.state == 'normal' else drng.uniform(3, 28)) * size
                if one_word:
                    turnover = drng.uniform(0.3, 2.5)
                q.volume = int(fs * turnover / 100 / 100) * 100  # shares, whole lots
                avg = (q.high + q.low + q.close) / 3
                q.amount = round(q.volume * avg, 0)
                q.turnover = round(q.volume / fs * 100, 2)
                q.float_value = round(q.close * fs, 0)
                q.total_value = round(q.close * self.total_shares[code], 0)
                q.amplitude = round((q.high - q.low) / q.prev * 100, 2)
                q.volume_ratio = round(drng.uniform(0.6, 3.5), 2)
                q.seal_amount = round(q.float_value * drng.uniform(0.002, 0.04), 0) if q.state == 'up' else 0
                q.auction_volume = int(q.volume * drng.uniform(0.02, 0.12) / 100) * 100
                q.auction_amount = round(q.auction_volume * q.auction_price, 0)
                plate = next((p for p in s.plates if p in hot), s.plates[0])
                sub = REASONS.get(plate, GENERIC_REASONS)
                q.reason = plate + '+' + drng.choice(sub) if q.state in ('up', 'broken') else ''
                q.main_net = round(q.amount * drng.uniform(-0.12, 0.18 if q.state == 'up' else 0.08), 0)
                q.hot = (q.boards * 30 + (20 if q.state == 'up' else 0) + q.turnover + drng.uniform(0, 25)
                         + (15 if plate in hot else 0))
                today[code] = q
                prev_close[code] = q.close
            # Popularity ranks: unique, 1 the hottest.
            for rank, code in enumerate(sorted(self.codes, key=lambda c: -today[c].hot), 1):
                today[code].rank = rank
            self.quotes[day] = today

    def _market(self, rng):
        """Whole-market figures of each day, the model's stocks being a sample of the ~5,100 listed."""
        self.market = {}
        for day in reversed(self.days):
            q = self.quotes[day]
            n = len(self.codes)
            up_share = sum(1 for x in q.values() if x.close > x.prev) / n
            flat_share = sum(1 for x in q.values() if x.close == x.prev) / n
            total = 5110
            ups = int(total * up_share)
            flats = max(60, int(total * flat_share))
            amount = rng.uniform(8200e8, 10800e8)
            self.market[day] = {
                'up': ups, 'down': total - ups - flats, 'flat': flats,
                'limit_up': self.count(day, 'up'), 'limit_down': self.count(day, 'down'),
                'broken': self.count(day, 'broken'),
                'amount': round(amount, 0), 'forecast': round(amount * rng.uniform(0.97, 1.05), 0),
                'prev_amount': round(amount * rng.uniform(0.88, 1.1), 0),
                'sh_index': round(3150 + rng.uniform(-20, 20), 2), 'sz_index': round(9700 + rng.uniform(-80, 80), 2),
            }

    # Queries of the model.
    def day(self, day):
        """The model's day for a requested day: itself, else the newest day not after it, else the newest."""
        if day in self.quotes:
            return day
        older = [d for d in self.days if d <= day]
        return older[0] if older else NEWEST

    def previous_day(self, day):
        i = self.days.index(day)
        return self.days[i + 1] if i + 1 < len(self.days) else None

    def quote(self, day, code):
        return self.quotes[day][code]

    def stock(self, code):
        return self.stocks[code]

    def name(self, code):
        return self.stocks[code].name

    def of_state(self, day, state):
        """The day's stocks of a state, limit-ups by their boards then their first limit-up time."""
        qs = [q for q in self.quotes[day].values() if q.state == state]
        return sorted(qs, key=lambda q: (-q.boards, q.first_time, q.stock.code))

    def limit_ups(self, day, boards=None, at_least=None):
        qs = self.of_state(day, 'up')
        if boards is not None:
            qs = [q for q in qs if q.boards == boards]
        if at_least is not None:
            qs = [q for q in qs if q.boards >= at_least]
        return qs

    def count(self, day, state):
        return sum(1 for q in self.quotes[day].values() if q.state == state)

    def by_rank(self, day):
        return sorted(self.quotes[day].values(), key=lambda q: q.rank)

    def by_change(self, day):
        return sorted(self.quotes[day].values(), key=lambda q: (-q.change, q.stock.code))

    def plate_quote(self, day, plate):
        """A plate's change (its members' mean), amount, limit-up count and strength on a day."""
        qs = [self.quotes[day][c] for c in self.plate_members[plate]]
        change = round(sum(q.change for q in qs) / len(qs), 2)
        amount = sum(q.amount for q in qs)
        ups = sum(1 for q in qs if q.limit_up)
        main_net = sum(q.main_net for q in qs)
        return {'change': change, 'amount': amount, 'limit_ups': ups, 'members': len(qs),
                'strength': int(max(0, change * 400 + ups * 800 + 2000)), 'main_net': main_net,
                'rising': sum(1 for q in qs if q.close > q.prev)}

    def plates_by_strength(self, day):
        return sorted((p for p, _, _ in self.plates), key=lambda p: -self.plate_quote(day, p)['strength'])

    def plate_of(self, day, code):
        """The plate a stock is traded for on a day: a hot plate of the day it belongs to, else its industry."""
        s = self.stocks[code]
        return next((p for p in s.plates if p in HOT.get(day, [])), s.plates[0])

    def seats(self, day, code):
        """The dragon-tiger seats of a stock on a day: five buyers and five sellers, each with its buy and sell
        amounts; a seat's net is its buy less its sell."""
        rng = random.Random('%s%s' % (day, code))
        q = self.quotes[day][code]
        out = []
        names = list(SEATS)
        rng.shuffle(names)
        for i in range(10):
            big = q.amount * rng.uniform(0.004, 0.03)
            small = big * rng.uniform(0, 0.15)
            buy, sell = (big, small) if i < 5 else (small, big)
            seat = names[i]
            # A trader is known by the seats it trades through, and trades a few stocks a day; institutions and the
            # connect seats are no trader.
            known = not seat.endswith('专用') and rng.random() < 0.12
            out.append({'seat': seat, 'buy': round(buy, 0), 'sell': round(sell, 0),
                        'trader': TRADERS[SEATS.index(seat) % len(TRADERS)] if known else '',
                        'side': 'buy' if i < 5 else 'sell'})
        for seat in out:
            seat['net'] = seat['buy'] - seat['sell']
        return out

    def dragon_tiger(self, day):
        """The day's dragon-tiger stocks: the limit-ups, limit-downs, broken boards and the widest moves."""
        qs = [q for q in self.quotes[day].values() if q.state != 'normal' or abs(q.change) >= q.stock.limit * 0.6]
        return sorted(qs, key=lambda q: (-q.change, q.stock.code))



# Figures of the call auction and the closing auction. Each draws from a generator of its own, seeded by the day and
# the code, so adding them changes none of the model's other figures.
def auction_figures(m, day, code):
    """The morning call auction of a stock (09:15-09:25): its limit-up bids at 09:15, 09:20 and 09:25 (0 without
    one; a stock opening at its limit keeps its bid at 09:25, every other one was matched or withdrawn), its net
    amount (signed, less than its turnover), the money that grabbed at the auction (the net's buying side), and its
    volume ratio against the auctions before."""
    q = m.quotes[day][code]
    rng = random.Random('auction|%s|%s' % (day, code))
    sealed = q.open == q.up_price
    strong = sealed or q.auction_change >= q.stock.limit * 0.3
    seal = q.float_value * rng.uniform(0.004, 0.05)
    bids = (0, 0, 0)
    if sealed:
        bids = (round(seal * rng.uniform(1.2, 2.5), 0), round(seal * rng.uniform(1.0, 1.6), 0), round(seal, 0))
    elif strong:
        bids = (round(seal * rng.uniform(0.4, 1.5), 0), round(seal * rng.uniform(0.05, 0.4), 0), 0)
    lean = max(-0.8, min(0.9, q.auction_change / q.stock.limit + rng.uniform(-0.3, 0.3)))
    net = round(q.auction_amount * lean * rng.uniform(0.2, 0.6), 0)
    grab = round(max(net, 0) + q.auction_amount * rng.uniform(0.02, 0.1), 0) if net > 0 else 0
    ratio = round(rng.uniform(0.5, 2.5) * (1 + abs(q.auction_change) / 2), 2)
    return {'bid_915': bids[0], 'bid_920': bids[1], 'bid_925': bids[2], 'sealed': sealed, 'strong': strong,
            'net': net, 'grab': grab, 'volume_ratio': ratio}


def main_flow(q):
    """The main force's buying and selling of a stock's day: its net is its buying less its selling, and the side
    that did not win still traded a share of the day's amount."""
    share = random.Random('flow|%s|%s' % (q.day, q.stock.code)).uniform(0.12, 0.3)
    buy = round(q.amount * share + max(q.main_net, 0), 0)
    return {'buy': buy, 'sell': buy - q.main_net, 'net': q.main_net}


def closing_auction(m, day, code):
    """The closing call auction (14:57-15:00): its matched amount, the money that grabbed at it, the grab's share
    of the match in percent and the price move it made in percent (none for a stock at its limit)."""
    q = m.quotes[day][code]
    rng = random.Random('closing|%s|%s' % (day, code))
    matched = round(q.amount * rng.uniform(0.008, 0.035), 0)
    share = round(rng.uniform(8, 65), 2)
    room = (q.up_price - q.close) / q.close * 100
    move = 0 if q.limit_up or q.state == 'down' else round(rng.uniform(-0.6, min(2.5, room)), 3)
    return {'matched': matched, 'grab': round(matched * share / 100, 0), 'share': share, 'move': move}


SEATS = ['中信证券上海溧阳路', '国泰君安上海江苏路', '华鑫证券上海分公司', '东方财富拉萨团结路第二',
         '中国银河北京中关村大街', '财通证券杭州上塘路', '招商证券深圳蛇口工业七路', '华泰证券浙江分公司',
         '甬兴证券宁波桑田路', '光大证券佛山绿景路', '开源证券西安太华路', '国盛证券宁波桑田路',
         '东方财富拉萨东环路第二', '机构专用', '深股通专用', '沪股通专用', '中国中金财富北京宋庄路',
         '华泰证券上海武定路', '国信证券深圳泰然九路', '中信证券杭州延安路', '华泰证券深圳益田路荣超商务中心',
         '东亚前海证券上海分公司', '方正证券上海保定路', '申港证券浙江分公司', '湘财证券上海陆家嘴', '国金证券上海互联网']
TRADERS = ['章盟主', '炒股养家', '赵老哥', '方新侠', '作手新一', '陈小群', '小鳄鱼', '上塘路', '量化打板',
           '宁波桑田路', '北京炒家', '苏南帮', '佛山无影脚', '湖里大道', '乔帮主', '交易猿', '流沙河', '消闲派',
           '金田路', '中山东路', '西湖国贸', '东北猛男', '玉兰路', '劳动路']

_MODEL = None


def model():
    global _MODEL
    if _MODEL is None:
        _MODEL = Model()
    return _MODEL


if __name__ == '__main__':
    m = model()
    print(len(m.codes), 'stocks,', len(m.plates), 'plates,', len(m.days), 'days')
    for day in m.days:
        ladder = {}
        for q in m.limit_ups(day):
            ladder[q.boards] = ladder.get(q.boards, 0) + 1
        print(day, 'limit-ups', m.count(day, 'up'), 'broken', m.count(day, 'broken'), 'down', m.count(day, 'down'),
              'ladder', dict(sorted(ladder.items())), 'top', [q.stock.name for q in m.limit_ups(day)[:3]])
