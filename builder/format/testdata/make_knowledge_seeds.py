#!/usr/bin/env python3
"""Writes the seed knowledge files of knowledge_file_fuzzer into knowledge/.

Each seed is the GBK text of a folder's knowledge file; a NUL starts the
knowledge file of its sub-folder.
"""
import pathlib

SEEDS = {
    'sections': "开头\r\n##a.dms##@$第一段  文字\r\n##c.mp3##\r\n  第二行$@\r\n##b.avi##丢掉\r\n##c.mp3##\r\n",
    'markers': "@$\r\n##a.dms##$@@&@$&@@#x#@y\r\n##a.dms##@$一$@二@&三&@四@#五#@六\r\n",
    'references': "##a.dms   ##@$一##a.dms##二\r\n##c.mp3\r\n##三##c.mp3\r\n##sub/e.png##",
    'tags': "<u>外</u>##a.dms##<u>内</u>@$<font b=True c=#000000 i=False sub=False sup=False>粗</font>正"
            "<font b=False c=#12345G i=False sub=False sup=False>色\r\n</font></font><font b=True>尾\r\n",
    'sources': "<src>d.gif</src>##a.dms##<src>f.xyz</src>@$<src>sub/e.png</src><src>g</src><src>b.avi</src>"
               "##x<src>c.mp3</src>##<src>d.gif",
    'two_files': "##b.avi##\r\n##a.dms##@$上\0##a.dms##@$下<font b=True c=#ff0000 i=False sub=False sup=False>红",
}

folder = pathlib.Path(__file__).parent / 'knowledge'
folder.mkdir(exist_ok=True)
for name, text in SEEDS.items():
    (folder / name).write_bytes(text.encode('gbk'))
