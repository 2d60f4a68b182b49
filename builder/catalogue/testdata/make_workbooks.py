#!/usr/bin/python3
"""Writes the plain test workbooks of the export with xlwt.

Usage: make_workbooks.py OUTPUT_FOLDER
"""
import os
import sys

import xlwt

CATALOGUE_HEADER = ["序号", "版本", "科目", "年级", "一级", "二级", "视频ID", "文档",
                    "Flash", "词汇", "课文", "实验", "数学同步", "VX", "主题", "Flash实验室"]
DESCRIPTIONS_HEADER = ["关键字", "内容", "简介"]


def column(letter):
    return ord(letter) - ord("A")


def fill(sheet, rows):
    """rows: {row number from 1: {column letter: value}}"""
    for row, cells in rows.items():
        for letter, value in cells.items():
            sheet.write(row - 1, column(letter), value)


def header_row(texts):
    return {chr(ord("A") + i): text for i, text in enumerate(texts)}


def catalogue(path):
    book = xlwt.Workbook(encoding="utf-8")
    fill(book.add_sheet("目录"), {
        1: header_row(CATALOGUE_HEADER),
        2: {"A": 1, "B": "人教版", "C": "数学", "D": 7, "E": "第一章", "G": 12.9, "H": -3.7,
            "I": 0.4, "J": 1000, "O": " 名师 ", "P": "实验.swf"},
        3: {"O": "讲解"},  # empty except for the topic
        4: {"E": "第二章"},  # no topic: ends the catalogue
        5: {"E": "第三章", "O": "讲解"},
    })
    fill(book.add_sheet("内容"), {
        1: header_row(DESCRIPTIONS_HEADER),
        2: {"A": "视频ID", "B": "片头", "C": 3},
        3: {"A": "文档"},
        4: {"B": "无关键字"},  # no key: ends the descriptions
        5: {"A": "不导出"},
    })
    book.save(path)


def fewer_rows(path):
    book = xlwt.Workbook(encoding="utf-8")
    fill(book.add_sheet("目录"), {1: {"O": "主题"}})
    fill(book.add_sheet("内容"), {1: {"A": "关键字"}})
    book.save(path)


def single_sheet(path):
    book = xlwt.Workbook(encoding="utf-8")
    fill(book.add_sheet("目录"), {1: header_row(CATALOGUE_HEADER), 2: {"B": "人教版", "O": "讲解"}})
    book.save(path)


def line_break(path):
    """A cell broken with Alt+Enter, as editors do, in row 3."""
    book = xlwt.Workbook(encoding="utf-8")
    fill(book.add_sheet("目录"), {
        1: header_row(CATALOGUE_HEADER),
        2: {"B": "人教版", "O": "讲解"},
        3: {"H": "第一行\n第二行", "O": "讲解"},
    })
    fill(book.add_sheet("内容"), {1: header_row(DESCRIPTIONS_HEADER)})
    book.save(path)


def vocabulary(path):
    book = xlwt.Workbook(encoding="utf-8")
    fill(book.add_sheet("词汇"), {
        1: {"B": "单元", "C": "序号", "D": "单词"},  # header, never read
        2: {"D": "early", "C": 2.5},  # before any unit
        3: {"D": "before", "C": "三"},
        4: {"B": "Unit 1"},  # a unit without words
        5: {"B": "Unit 2", "D": "apple", "M": "*", "F": "apple.mp3", "I": "apple.gif",
            "L": "apple2.mp3", "E": "[apl]", "G": "苹果", "H": "h", "J": "j", "K": "k",
            "A": "not read", "N": "not read"},
        6: {"E": "neither B nor D"},
        7: {"D": "pear"},  # column C empty
        8: {"B": "Unit 3"},  # after the last word
    })
    book.save(path)


def main():
    folder = sys.argv[1]
    catalogue(os.path.join(folder, "catalogue.xls"))
    fewer_rows(os.path.join(folder, "fewer_rows.xls"))
    single_sheet(os.path.join(folder, "single_sheet.xls"))
    line_break(os.path.join(folder, "line_break.xls"))
    vocabulary(os.path.join(folder, "vocabulary.xls"))


if __name__ == "__main__":
    main()
