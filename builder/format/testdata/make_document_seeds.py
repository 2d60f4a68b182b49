#!/usr/bin/env python3
"""Writes the seed documents of document_formatter_fuzzer into documents/.

Each seed is one byte that chooses the heading the walk writes (bit 0-1:
branch, left open, question set; bit 2: level 2), then GBK document text.
"""
import pathlib

SEEDS = {
    'title_page': (0, "$$Orvande$$勾股定理$$\r\n##定理内容##\r\n直角三角形<font b=True c=#ff0000 i=False sub=False "
                      "sup=False>两直角边</font>的平方和\r\n等于斜边的平方。\r\n"),
    'practice': (0, "$$练习$$\r\n##题型##\r\n单选@@b.mp3@@\r\n##题干##\r\n题一\r\n##答案##\r\nA\r\n##题型##\r\n判断\r\n"
                    "##题干##\r\n题二\r\n$$典型$$\r\n##例##\r\n例题\r\n$$更多练习$$\r\n$$语法练习$$\r\n"),
    'exam_paper': (1, "&%试卷总分&%\r\n100分\r\n&%试卷时间&%\r\n90分钟\r\n##试题目录##\r\n一、选择题\r\n##题型说明##\r\n"
                      "每题5分\r\n##题型##\r\n单选\r\n##题干##\r\n1+1=?\r\n##答案##\r\n2\r\n##套题内容##\r\n第一节\r\n"
                      "##听力原文##\r\nHello.\r\n##题型##\r\n填空\r\n##题干##\r\nWho?\r\n##解析##\r\n略\r\n##套题结束##\r\n"
                      "##题型##\r\n主观题\r\n##提示##\r\n无\r\n"),
    'exam_questions': (2, "##题型##\r\n多选\r\n##声音##\r\n12\r\n##分值##\r\n5\r\n##题干##\r\n选出\r\n##答案##\r\nAB\r\n"
                          "\0##题干##\r\n下一个文档\r\n##题型##\r\n连线\r\n"),
    'markers': (4, "##标记##\r\n¤¤下划线¤¤和◎◎着重◎◎x◥◥2◥◥y◢◢1◢◢\r\n¤¤不成对\r\n這@c.dms@@看@@a.gif\r\n@@\r\n"),
    'figure': (0, "##图形##\r\n见@%标题@%\r\n@$正文@&d.phx@&与@#sub/d.phx@#<b>粗</b>@$后<src>a.gif</src>尾\r\n"),
    'broken': (5, "##标\r\n题##\r\n正文##没有\r\n<font b=True>x<src>no\r\n@%题@$甲@&x@#y\r\n$$Orvande$$无\r\n&%总分"),
}

folder = pathlib.Path(__file__).parent / 'documents'
folder.mkdir(exist_ok=True)
for name, (heading, text) in SEEDS.items():
    (folder / name).write_bytes(bytes([heading]) + text.encode('gbk'))
