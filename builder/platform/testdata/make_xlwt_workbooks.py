#!/usr/bin/python3
"""Writes the test workbooks that python3-xlwt can make: plain cells, formats
that xlwt spells with built-in indexes or FORMAT records, a hidden sheet, a
sheet whose first used row is 3, and a shared string table long enough to
run over many CONTINUE records; then the same workbook and a small one
saved with a password to open (xls_encryption.py). xlwt writes no formula
results; those come from LibreOffice (cached_results.fods).

Usage: make_xlwt_workbooks.py OUTPUT_FOLDER"""
import datetime
import os
import sys

import xlwt

import xls_encryption


def style(number_format):
    result = xlwt.XFStyle()
    result.num_format_str = number_format
    return result


def cells_sheet(book):
    sheet = book.add_sheet("目录")
    for column, title in enumerate(["编号", "名称", "类型", "English", " 前后空格 "]):
        sheet.write(0, column, title)
    # Row 2: NUMBER and the RK forms (integer, scaled by 100, float top bits).
    for column, number in enumerate([12.9, -3.7, 0.4, 1000, 123456789012.0, -5, 1.5, 12.34, 3000000000]):
        sheet.write(1, column, number)
    # Row 3: texts, one holding Hangul that GBK cannot hold.
    for column, text in enumerate(["语文", "한글", "A한B", "x" * 300]):
        sheet.write(2, column, text)
    # Row 4: formatted blanks, BLANK and MULBLANK.
    bold = xlwt.easyxf("font: bold on")
    sheet.write(3, 0, None, bold)
    sheet.row(3).set_cell_mulblanks(2, 5, bold)
    # Row 5: formats. Built-in indexes (no FORMAT record) and custom codes.
    formats = [
        ("M/D/YY", datetime.date(2024, 3, 1)),          # 14, date
        ("h:mm:ss", datetime.time(12, 30, 0)),          # 21, time
        ('"$"#,##0_);("$"#,##0)', 1234),                # 5, money
        ("0.00%", 0.25),                                # 10, plain
        ("0.00E+00", 12345.678),                        # 11, plain
        ("@", 77),                                      # 49, plain
        ('yyyy"年"m"月"d"日"', datetime.date(2024, 3, 1)),  # custom date
        ("[$¥-804]#,##0.00", 88.5),                      # custom money
        ('#,##0.00" 元"', 99.5),                          # custom plain
        ("[h]:mm", 1.5),                                # custom elapsed time
    ]
    for column, (number_format, value) in enumerate(formats):
        sheet.write(4, column, value, style(number_format))
    # Row 6: BOOLERR, booleans and an error value.
    sheet.write(5, 0, True)
    sheet.write(5, 1, False)
    sheet.row(5).set_cell_error(2, 0x2A)  # #N/A
    sheet.write(5, 3, "行末")


def hidden_sheet(book):
    sheet = book.add_sheet("隐藏")
    sheet.visibility = 1
    sheet.write(2, 0, "隐藏表第三行")
    sheet.write(6, 1, 7)


def late_start_sheet(book):
    sheet = book.add_sheet("首行为3")
    sheet.write(2, 3, None, xlwt.easyxf("font: italic on"))
    sheet.write(4, 0, "第五行")
    sheet.write(8, 14, "第九行")


def long_strings_sheet(book):
    sheet = book.add_sheet("长文本")
    for row in range(1200):
        sheet.write(row, 0, "词条%04d" % row if row % 2 else "entry %04d" % row)
    sheet.write(1200, 0, "长" * 6000)
    sheet.write(1201, 0, "L" * 9000)
    bold = xlwt.Font()
    bold.bold = True
    sheet.write_rich_text(1202, 0, [("普通", xlwt.Font()), ("粗体", bold), " tail"])
    sheet.write(1203, 0, "词条0001")


def cells_book():
    book = xlwt.Workbook(encoding="utf-8")
    cells_sheet(book)
    hidden_sheet(book)
    late_start_sheet(book)
    long_strings_sheet(book)
    book.add_sheet("空")
    return book


def small_book():
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("目录")
    sheet.write(0, 0, "受保护")
    sheet.write(0, 1, 42)
    book.add_sheet("内容").write(1, 2, "第二张")
    return book


def main(folder):
    def path(name):
        return os.path.join(folder, name)

    cells = cells_book()
    cells.save(path("xlwt_cells.xls"))
    # The default password in the form of later spreadsheet programs; the
    # stream runs over many re-keyed blocks.
    xls_encryption.save(path("protected_cryptoapi.xls"),
                        xls_encryption.encrypt_stream(cells.get_biff_data(), form="cryptoapi"))
    small = small_book().get_biff_data()
    xls_encryption.save(path("protected_rc4.xls"), xls_encryption.encrypt_stream(small, form="rc4"))
    xls_encryption.save(path("protected_cryptoapi_40bit.xls"),
                        xls_encryption.encrypt_stream(small, form="cryptoapi", key_bits=40))
    xls_encryption.save(path("protected_password.xls"),
                        xls_encryption.encrypt_stream(small, password="秘密", form="rc4"))


if __name__ == "__main__":
    main(sys.argv[1])
