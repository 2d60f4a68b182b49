#!/usr/bin/python3
"""Writes a large catalogue workbook for the export's benchmark with xlwt.

Usage: make_benchmark_workbook.py OUTPUT ROWS
Sheet 1: ROWS rows of 16 columns (texts and numbers, column O always
filled); sheet 2: a few descriptions.
"""
import sys

import xlwt


def main():
    path, rows = sys.argv[1], int(sys.argv[2])
    book = xlwt.Workbook(encoding="utf-8")
    catalogue = book.add_sheet("目录")
    for row in range(rows):
        for column in range(16):
            if column in (0, 6):
                catalogue.write(row, column, row * 10 + column + 0.5)
            else:
                catalogue.write(row, column, "第%d行第%d列" % (row + 1, column + 1))
    descriptions = book.add_sheet("内容")
    for row in range(20):
        for column in range(3):
            descriptions.write(row, column, "说明%d-%d" % (row + 1, column + 1))
    book.save(path)


if __name__ == "__main__":
    main()
