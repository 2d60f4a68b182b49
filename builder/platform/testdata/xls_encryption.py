#!/usr/bin/python3
"""Encrypts a BIFF8 workbook stream as a spreadsheet program does for a file
with a password to open, so that tests have such workbooks without the
program that writes them.

The FILEPASS record goes right after the globals' BOF and holds either the
RC4 header (MD5 key derivation) or the CryptoAPI RC4 header (SHA-1). Every
record after it is then XORed with an RC4 key stream taken at the byte's
offset in the stream and re-keyed with the block number every 1024 bytes.
Record headers stay plain, and so do the data of BOF, FILEPASS, INTERFACEHDR,
USREXCL, FILELOCK, RRDINFO and RRDHEAD and the sheet offset that opens each
BOUNDSHEET. "VelvetSweatshop" is the password that a spreadsheet program
uses for a file with a protected structure or recommended read-only, and
tries by itself before it asks for one.

Only the standard library: hashlib for MD5 and SHA-1, RC4 written here.
"""
import hashlib
import random
import struct

import xlwt.CompoundDoc

DEFAULT_PASSWORD = "VelvetSweatshop"

BOF = 0x0809
FILEPASS = 0x002F
BOUNDSHEET = 0x0085
EXTSST = 0x00FF
PLAIN_RECORDS = {BOF, FILEPASS, 0x00E1, 0x0194, 0x0195, 0x0196, 0x0138}
BLOCK_SIZE = 1024


def rc4(key, length):
    """The first `length` bytes of the RC4 key stream for `key`."""
    state = list(range(256))
    j = 0
    for i in range(256):
        j = (j + state[i] + key[i % len(key)]) & 0xFF
        state[i], state[j] = state[j], state[i]
    i = j = 0
    out = bytearray()
    for _ in range(length):
        i = (i + 1) & 0xFF
        j = (j + state[i]) & 0xFF
        state[i], state[j] = state[j], state[i]
        out.append(state[(state[i] + state[j]) & 0xFF])
    return bytes(out)


def xor(data, stream):
    return bytes(a ^ b for a, b in zip(data, stream))


class Rc4Md5:
    """The RC4 form: a 40-bit key from MD5 of the password and the salt."""

    def __init__(self, password, salt):
        self.salt = salt
        h0 = hashlib.md5(password.encode("utf-16-le")).digest()
        self.truncated = hashlib.md5((h0[:5] + salt) * 16).digest()[:5]

    def key(self, block):
        return hashlib.md5(self.truncated + struct.pack("<I", block)).digest()

    def header(self, verifier):
        verifier_hash = hashlib.md5(verifier).digest()
        encrypted = xor(verifier + verifier_hash, rc4(self.key(0), 32))
        return struct.pack("<HHH", 1, 1, 1) + self.salt + encrypted


class Rc4CryptoApi:
    """The CryptoAPI RC4 form: a key from SHA-1 of the salt and the password;
    a 40-bit key is padded with zero bytes to 128 bits."""

    def __init__(self, password, salt, key_bits):
        self.salt = salt
        self.key_bits = key_bits
        self.h0 = hashlib.sha1(salt + password.encode("utf-16-le")).digest()

    def key(self, block):
        digest = hashlib.sha1(self.h0 + struct.pack("<I", block)).digest()
        key = digest[: self.key_bits // 8]
        return key + bytes(11) if self.key_bits == 40 else key

    def header(self, verifier):
        provider = "Microsoft Enhanced Cryptographic Provider v1.0\0".encode("utf-16-le")
        # Flags fCryptoAPI, no size extra, RC4, SHA-1, the key size, the RSA
        # full provider type, two reserved words, then the provider's name.
        header = struct.pack("<IIIIIIII", 0x04, 0, 0x6801, 0x8004, self.key_bits, 1, 0, 0) + provider
        verifier_hash = hashlib.sha1(verifier).digest()
        encrypted = xor(verifier + verifier_hash, rc4(self.key(0), 36))
        info = struct.pack("<HHII", 4, 2, 0x04, len(header)) + header
        return struct.pack("<H", 1) + info + struct.pack("<I", 16) + self.salt + encrypted[:16] + \
            struct.pack("<I", 20) + encrypted[16:]


def split_records(stream):
    records = []
    offset = 0
    while offset + 4 <= len(stream):
        kind, size = struct.unpack_from("<HH", stream, offset)
        records.append((kind, stream[offset + 4: offset + 4 + size]))
        offset += 4 + size
    return records


def with_shifted_offsets(kind, data, shift):
    """Stream offsets in the globals move by the inserted FILEPASS record."""
    if kind == BOUNDSHEET:
        return struct.pack("<I", struct.unpack_from("<I", data)[0] + shift) + data[4:]
    if kind == EXTSST:
        entries = bytearray(data)
        for at in range(2, len(entries) - 7, 8):
            struct.pack_into("<I", entries, at, struct.unpack_from("<I", entries, at)[0] + shift)
        return bytes(entries)
    return data


def encrypt_stream(stream, password=DEFAULT_PASSWORD, form="rc4", key_bits=128, seed=1):
    """The workbook stream with a FILEPASS record and its records encrypted;
    `seed` makes the salt and the verifier, so that a file can be made again
    byte for byte."""
    chance = random.Random(seed)
    salt = bytes(chance.randrange(256) for _ in range(16))
    verifier = bytes(chance.randrange(256) for _ in range(16))
    cipher = Rc4Md5(password, salt) if form == "rc4" else Rc4CryptoApi(password, salt, key_bits)
    filepass = cipher.header(verifier)

    records = split_records(stream)
    assert records[0][0] == BOF
    shift = 4 + len(filepass)
    records = [records[0], (FILEPASS, filepass)] + \
        [(kind, with_shifted_offsets(kind, data, shift)) for kind, data in records[1:]]

    out = bytearray()
    plain = []  # (start, end) of the bytes that stay plain
    for index, (kind, data) in enumerate(records):
        start = len(out)
        out += struct.pack("<HH", kind, len(data)) + data
        plain.append((start, start + 4))
        if index < 2 or kind in PLAIN_RECORDS:
            plain.append((start, len(out)))
        elif kind == BOUNDSHEET:
            plain.append((start, start + 8))
    encrypted_from = plain[3][0]  # the record after FILEPASS

    keep = bytearray(len(out))
    for start, end in plain:
        keep[start:end] = b"\x01" * (end - start)
    for block_start in range(0, len(out), BLOCK_SIZE):
        key_stream = rc4(cipher.key(block_start // BLOCK_SIZE), BLOCK_SIZE)
        for i in range(block_start, min(block_start + BLOCK_SIZE, len(out))):
            if i >= encrypted_from and not keep[i]:
                out[i] ^= key_stream[i - block_start]
    return bytes(out)


def save(path, stream):
    xlwt.CompoundDoc.XlsDoc().save(path, stream)
