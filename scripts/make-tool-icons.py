#!/usr/bin/env python3
"""Writes the web tool catalogue icons, assets/tools/tool_NN.svg (NN = 01..57).

Every icon follows one template: a 48 x 48 rounded tile with a soft vertical gradient in
the tool's colour, a white pictogram drawn with strokes on a 24-unit grid, and, where
two tools share a pictogram, a small badge character in the lower right corner.
Run it again after changing the table; the SVG files are committed.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "tools")

# Pictograms: SVG path data on a 24 x 24 grid, drawn white with round caps.
P = {
    "qr": "M4 4h6v6H4zM14 4h6v6h-6zM4 14h6v6H4zM14 14h2v2h-2zM18 18h2v2h-2zM14 18h2M18 14h2",
    "card": "M3 6h18v12H3zM3 10h18M6 15h5",
    "phone": "M8 3h8v18H8zM11 18h2",
    "pin": "M12 21s-6-6.5-6-11a6 6 0 0 1 12 0c0 4.5-6 11-6 11zM12 8.5v3",
    "id": "M3 5h18v14H3zM6 9h5M6 12h5M6 15h4M14.5 9.5a2 2 0 1 0 4 0a2 2 0 1 0-4 0M13.5 16c.5-2 5.5-2 6 0",
    "box": "M4 8l8-4 8 4v9l-8 4-8-4zM4 8l8 4 8-4M12 12v9",
    "bolt": "M13 3L6 13h5l-1 8 7-10h-5z",
    "drop": "M12 3s6 7 6 11a6 6 0 0 1-12 0c0-4 6-11 6-11z",
    "car": "M4 15v-3l2-5h12l2 5v3zM4 15v3h3v-3M17 15v3h3v-3M7 12h10",
    "train": "M7 3h10a2 2 0 0 1 2 2v10H5V5a2 2 0 0 1 2-2zM5 10h14M8 18l-2 3M16 18l2 3M8.5 13h.01M15.5 13h.01",
    "cap": "M2 9l10-5 10 5-10 5zM6 11v5c3 2 9 2 12 0v-5M22 9v6",
    "gauge": "M4 17a8 8 0 1 1 16 0M12 17l4-5M7 17h.01M17 17h.01",
    "plane": "M2 13l20-7-7 15-3-6zM12 15l3-4",
    "map": "M3 6l6-2 6 2 6-2v14l-6 2-6-2-6 2zM9 4v14M15 6v14",
    "chat": "M4 5h16v10H9l-5 4zM8 9h8M8 12h5",
    "calc": "M6 3h12v18H6zM8.5 6h7v3h-7zM9 13h.01M12 13h.01M15 13h.01M9 17h.01M12 17h.01M15 17h.01",
    "code": "M8 7l-5 5 5 5M16 7l5 5-5 5M14 5l-4 14",
    "clock": "M12 3a9 9 0 1 0 0 18a9 9 0 1 0 0-18M12 7v5l3 3",
    "globe": "M12 3a9 9 0 1 0 0 18a9 9 0 1 0 0-18M3 12h18M12 3c3 3 3 15 0 18M12 3c-3 3-3 15 0 18",
    "sun": "M12 8a4 4 0 1 0 0 8a4 4 0 1 0 0-8M12 2v2M12 20v2M2 12h2M20 12h2M5 5l1.5 1.5M17.5 17.5L19 19M5 19l1.5-1.5M17.5 6.5L19 5",
    "thermo": "M10 14V5a2 2 0 0 1 4 0v9a4 4 0 1 1-4 0zM12 9v7",
    "book": "M4 5c3-1 6-1 8 1 2-2 5-2 8-1v14c-3-1-6-1-8 1-2-2-5-2-8-1zM12 6v14",
    "coin": "M12 3a9 9 0 1 0 0 18a9 9 0 1 0 0-18M8 8l4 4 4-4M12 12v6M9 13h6M9 16h6",
    "chart": "M3 20h18M6 16l4-5 4 3 5-7M17 7h2v2",
    "mail": "M3 6h18v12H3zM3 6l9 7 9-7",
    "percent": "M5 19L19 5M7 5a2 2 0 1 0 0 4a2 2 0 1 0 0-4M17 15a2 2 0 1 0 0 4a2 2 0 1 0 0-4",
    "calendar": "M4 6h16v14H4zM4 10h16M8 4v4M16 4v4M8 14h3M13 14h3M8 17h3",
    "people": "M9 11a3 3 0 1 0 0-6a3 3 0 1 0 0 6M3 20c0-4 12-4 12 0M16 11a2.5 2.5 0 1 0 0-5M17 14c2.5 0 4 1.5 4 4",
    "cert": "M5 3h11l3 3v15H5zM8 8h8M8 11h8M8 14h4M15 17a2 2 0 1 0 0-4a2 2 0 1 0 0 4",
    "lock": "M6 11h12v10H6zM8 11V8a4 4 0 0 1 8 0v3M12 15v2",
    "key": "M8 15a4 4 0 1 0 0-8a4 4 0 1 0 0 8M12 11h9M18 11v3M21 11v2",
    "shield": "M12 3l8 3v6c0 5-4 8-8 9-4-1-8-4-8-9V6zM8.5 12l2.5 2.5 4.5-5",
    "brush": "M18 3l3 3-9 9-3-3zM9 12c-3 0-4 2-4 4s-1 3-3 4c4 1 9 0 9-5",
    "ruler": "M9 3v18M9 3h6v18H9M15 6h-3M15 9h-2M15 12h-3M15 15h-2M15 18h-3",
    "leaf": "M5 19C5 9 11 4 20 4c0 9-5 15-15 15zM5 19l8-8",
    "bowl": "M3 11h18a9 9 0 0 1-18 0zM8 20h8M9 7c0-2 2-2 2-4M14 7c0-2 2-2 2-4",
    "mortar": "M4 10h16l-2 9H6zM14 3l-4 9M7 21h10",
    "flask": "M9 3h6M10 3v6l-5 9a2 2 0 0 0 2 3h10a2 2 0 0 0 2-3l-5-9V3M7.5 15h9",
    "scroll": "M6 4h11a2 2 0 0 1 2 2v12a2 2 0 0 1-2 2H7a2 2 0 0 1-2-2V6M5 4a2 2 0 0 0 0 4h1M9 9h6M9 12h6M9 15h4",
    "herb": "M12 21V9M12 9c-4 0-6-3-6-6 4 0 6 3 6 6zM12 13c4 0 6-3 6-6-4 0-6 3-6 6zM12 17c-3 0-5-2-5-4 3 0 5 2 5 4z",
    "wifi": "M2 9c6-5 14-5 20 0M5 12.5c4-3.5 10-3.5 14 0M8.5 16c2-1.7 5-1.7 7 0M12 19.5h.01",
    "rocket": "M12 3c4 3 5 8 3 12H9C7 11 8 6 12 3zM9 15l-3 3v3l4-2M15 15l3 3v3l-4-2M12 8a1.5 1.5 0 1 0 0 3a1.5 1.5 0 1 0 0-3",
    "road": "M9 3L5 21M15 3l4 18M12 4v3M12 10v3M12 16v4",
    "ban": "M12 3a9 9 0 1 0 0 18a9 9 0 1 0 0-18M5.6 5.6l12.8 12.8",
    "ticket": "M3 7h18v3a2 2 0 0 0 0 4v3H3v-3a2 2 0 0 0 0-4zM14 7v10",
    "plate": "M3 7h18v10H3zM6 12h2M10 10v4M13 10h3v4h-3",
    "alert": "M12 3l10 18H2zM12 10v5M12 18h.01",
    "signal": "M4 20v-4M9 20v-8M14 20v-12M19 20V4",
    "stopwatch": "M12 7a7 7 0 1 0 0 14a7 7 0 1 0 0-14M12 11v3l2 2M10 3h4M12 3v4M18 6l1.5-1.5",
    "tree": "M12 3a3 3 0 1 0 0 6a3 3 0 1 0 0-6M5 16a3 3 0 1 0 0 6M19 16a3 3 0 1 0 0 6M12 9v4M5 13h14M5 13v3M19 13v3",
    "stroke": "M5 19L15 5M15 5l4 4M12 9l3 3M4 21h8",
    "plus": "M12 5v14M5 12h14",
    "hash": "M9 4L7 20M17 4l-2 16M4 9h17M3 15h17",
    "qq": "M12 3c-3.5 0-5.5 2.5-5.5 6 0 1-.5 2-1.5 4-1 2 0 3 1 2 .5 2 2 3.5 2 3.5-1.5.5-2 1.5-1 2h10c1-.5.5-1.5-1-2 0 0 1.5-1.5 2-3.5 1 1 2 0 1-2-1-2-1.5-3-1.5-4 0-3.5-2-6-5.5-6z",
    "translate": "M3 5h10M8 3v2M5 5c1 4 4 7 7 8M11 5c-1 4-4 7-7 8M13 21l4-10 4 10M14.5 17h5",
    "yen": "M6 4l6 8 6-8M12 12v8M8 13h8M8 16h8",
}

# (name, pictogram, hue, badge)
TOOLS = [
    ("二维码生成器", "qr", 210, ""),
    ("银行卡号查询", "card", 160, ""),
    ("手机号码查询", "phone", 200, ""),
    ("IP地址定位", "pin", 0, ""),
    ("身份证查询", "id", 220, ""),
    ("快递查询", "box", 30, ""),
    ("电费查询", "bolt", 45, ""),
    ("油费查询", "drop", 15, ""),
    ("车牌号查询", "plate", 230, ""),
    ("车辆违章查询", "alert", 5, ""),
    ("车辆限行查询", "ban", 350, ""),
    ("实时路况查询", "road", 120, ""),
    ("列车查询", "train", 190, ""),
    ("火车票订购", "ticket", 280, ""),
    ("大学查询", "cap", 250, ""),
    ("常用电话", "phone", 140, "话"),
    ("网速测试查询", "wifi", 175, ""),
    ("机场编码查询", "plane", 205, ""),
    ("中国电子地图查询", "map", 100, ""),
    ("QQ在线/隐身查询", "qq", 195, ""),
    ("在线翻译", "translate", 265, ""),
    ("科学计算器", "calc", 215, ""),
    ("万能编解码", "code", 300, ""),
    ("时间换算", "clock", 185, ""),
    ("英文名直译", "chat", 330, ""),
    ("国际天气查询", "globe", 200, ""),
    ("国内天气查询", "sun", 40, ""),
    ("温度换算器", "thermo", 10, ""),
    ("中华字典库", "book", 0, "字"),
    ("中华成语库", "book", 25, "成"),
    ("世界时差查询", "clock", 240, "差"),
    ("汇率查询", "coin", 50, ""),
    ("股票查询", "chart", 355, ""),
    ("个税计算", "percent", 20, ""),
    ("台湾邮编查询", "mail", 170, "台"),
    ("国内邮编查询", "mail", 130, ""),
    ("人民币存款利率查询", "yen", 35, ""),
    ("世界地区查询", "globe", 150, "区"),
    ("国内长途区号", "hash", 225, ""),
    ("日期差查询", "calendar", 210, ""),
    ("亲属关系计算", "tree", 320, ""),
    ("数字大写转换", "stroke", 275, "壹"),
    ("域名证书生成", "cert", 235, ""),
    ("网站速度测试", "stopwatch", 165, ""),
    ("MD5加解密", "key", 260, ""),
    ("时间戳转换", "stopwatch", 290, "戳"),
    ("密码强度检测", "shield", 140, ""),
    ("密码生成器", "lock", 195, ""),
    ("笔画数查询", "stroke", 15, ""),
    ("身高计算器", "ruler", 60, ""),
    ("民间偏方大全", "bowl", 30, ""),
    ("中草药名方大全", "scroll", 90, ""),
    ("中草药大全", "herb", 110, ""),
    ("中草药验方", "mortar", 75, ""),
    ("中医名词词典", "book", 95, "医"),
    ("中华草本", "leaf", 125, ""),
    ("等待添加", "plus", 0, ""),
]


def hsl(h, s, l):
    import colorsys
    r, g, b = colorsys.hls_to_rgb(h / 360.0, l, s)
    return "#%02x%02x%02x" % (round(r * 255), round(g * 255), round(b * 255))


def icon(name, picture, hue, badge, placeholder):
    if placeholder:
        top, bottom, glyph = "#f2f2f2", "#d9d9d9", "#9a9a9a"
        tile = '<rect x="2.5" y="2.5" width="43" height="43" rx="10" fill="url(#g)" stroke="#b0b0b0" stroke-dasharray="4 3"/>'
    else:
        top, bottom, glyph = hsl(hue, 0.72, 0.60), hsl(hue, 0.70, 0.42), "#ffffff"
        tile = '<rect x="2" y="2" width="44" height="44" rx="10" fill="url(#g)"/>'
    badge_svg = ""
    if badge:
        badge_svg = (
            f'<circle cx="38" cy="38" r="8" fill="#ffffff"/>'
            f'<text x="38" y="41.6" font-family="Noto Sans CJK SC" font-size="10" font-weight="bold" '
            f'text-anchor="middle" fill="{bottom}">{badge}</text>')
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">
  <title>{name}</title>
  <defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>
  {tile}
  <rect x="2" y="2" width="44" height="22" rx="10" fill="#ffffff" fill-opacity="0.10"/>
  <g transform="translate(9 9) scale(1.25)" fill="none" stroke="{glyph}" stroke-width="1.8" stroke-linecap="round" stroke-linejoin="round">
    <path d="{P[picture]}"/>
  </g>
  {badge_svg}
</svg>
'''


def main():
    os.makedirs(OUT, exist_ok=True)
    assert len(TOOLS) == 57
    for number, (name, picture, hue, badge) in enumerate(TOOLS, start=1):
        with open(os.path.join(OUT, "tool_%02d.svg" % number), "w", encoding="utf-8") as f:
            f.write(icon(name, picture, hue, badge, number == 57))


if __name__ == "__main__":
    main()
