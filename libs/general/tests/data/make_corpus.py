#!/usr/bin/env python3
"""Writes the check-digit corpus of the validator tests.

The numbers are made and judged here by the published rules of each identifier, written
independently of the C++ code: Spanish NIF (DNI and NIE), CIF, the bank customer account
code (CCC) and intra-community VAT numbers. Run once; the output files are kept in the
repository:  python3 make_corpus.py
"""
import random

rnd = random.Random(188_2003)
NIF_LETTERS = "TRWAGMYFPDXBNJZSQVHLCKE"


def nif_letter(number):
    return NIF_LETTERS[number % 23]


def cif_control(digits7):
    even = sum(int(digits7[i]) for i in (1, 3, 5))
    odd = 0
    for i in (0, 2, 4, 6):
        twice = 2 * int(digits7[i])
        odd += twice // 10 + twice % 10
    d = (10 - (even + odd) % 10) % 10
    return str(d), "JABCDEFGHI"[d]


def other_letter(right):
    return rnd.choice([c for c in NIF_LETTERS if c != right])


def write_nif():
    lines = ["# value;kind;valid (by the published rules)[;form of the legal person's control character]"]
    fixed = [0, 1, 2, 23, 99999999]
    for n in fixed + [rnd.randrange(0, 100_000_000) for _ in range(120)]:
        s = "%08d" % n
        lines.append("%s%s;DNI;1" % (s, nif_letter(n)))
        lines.append("%s%s;DNI;0" % (s, other_letter(nif_letter(n))))
    for prefix, lead in (("X", 0), ("Y", 1), ("Z", 2)):
        for n in [0, 1] + [rnd.randrange(0, 10_000_000) for _ in range(40)]:
            s = "%07d" % n
            letter = nif_letter(int("%d%s" % (lead, s)))
            lines.append("%s%s%s;NIE-%s;1" % (prefix, s, letter, prefix))
            lines.append("%s%s%s;NIE-%s;0" % (prefix, s, other_letter(letter), prefix))
    for prefix in "KLM":
        for n in [rnd.randrange(0, 10_000_000) for _ in range(20)]:
            s = "%07d" % n
            letter = nif_letter(n)
            lines.append("%s%s%s;%s;1" % (prefix, s, letter, prefix))
            lines.append("%s%s%s;%s;0" % (prefix, s, other_letter(letter), prefix))
    # legal persons: kinds that take a letter, a digit, or either
    letter_only, digit_only = "NPQRSW", "ABEH"
    for kind in "ABCDEFGHJNPQRSUVW":
        for _ in range(12):
            s = "%07d" % rnd.randrange(0, 10_000_000)
            digit, letter = cif_control(s)
            for ctrl in (digit, letter):
                is_letter = ctrl.isalpha()
                valid = (is_letter and kind not in digit_only) or (not is_letter and kind not in letter_only)
                lines.append("%s%s%s;CIF-%s;%d;%s" % (kind, s, ctrl, kind, valid, "letter" if is_letter else "digit"))
            wrong = rnd.choice([c for c in "0123456789JABCDEFGHI" if c not in (digit, letter)])
            lines.append("%s%s%s;CIF-%s;0;wrong" % (kind, s, wrong, kind))
    return lines


def ccc_digit(digits, weights):
    d = 11 - sum(int(c) * w for c, w in zip(digits, weights)) % 11
    return {10: 1, 11: 0}.get(d, d)


def write_ccc():
    w = [1, 2, 4, 8, 5, 10, 9, 7, 3, 6]
    lines = ["# bank;branch;check digits;account;valid (by the published rules)"]
    for _ in range(200):
        bank = "%04d" % rnd.randrange(1, 10_000)
        branch = "%04d" % rnd.randrange(0, 10_000)
        account = "%010d" % rnd.randrange(1, 10_000_000_000)
        dc = "%d%d" % (ccc_digit("00" + bank + branch, w), ccc_digit(account, w))
        lines.append("%s;%s;%s;%s;1" % (bank, branch, dc, account))
        bad = dc[0] + str((int(dc[1]) + rnd.randrange(1, 10)) % 10)
        lines.append("%s;%s;%s;%s;0" % (bank, branch, bad, account))
        i = rnd.randrange(10)
        changed = account[:i] + str((int(account[i]) + rnd.randrange(1, 10)) % 10) + account[i + 1:]
        if ccc_digit(changed, w) != int(dc[1]) and int(changed) != 0:
            lines.append("%s;%s;%s;%s;0" % (bank, branch, dc, changed))
    return lines


def digits(n):
    return "".join(str(rnd.randrange(10)) for _ in range(n))


def luhn_ok(s):
    total = 0
    for i, c in enumerate(reversed(s)):
        d = int(c)
        if i % 2 == 1:
            d *= 2
            if d > 9:
                d -= 9
        total += d
    return total % 10 == 0


def make_until(f):
    while True:
        v = f()
        if v is not None:
            return v


def vat_dk():
    b = digits(7)
    for c in range(10):
        s = b + str(c)
        if sum(int(x) * w for x, w in zip(s, [2, 7, 6, 5, 4, 3, 2, 1])) % 11 == 0:
            return s
    return None


def vat_fi():
    b = digits(7)
    r = sum(int(x) * w for x, w in zip(b, [7, 9, 10, 5, 8, 4, 2])) % 11
    if r == 1:
        return None
    return b + str(0 if r == 0 else 11 - r)


def vat_lu():
    b = digits(6)
    return b + "%02d" % (int(b) % 89)


def vat_be():
    b = "0" + digits(6)
    return b + "%02d" % (97 - int(b) % 97)


def vat_de():
    b = str(rnd.randrange(1, 10)) + digits(7)
    product = 10
    for c in b:
        s = (int(c) + product) % 10
        if s == 0:
            s = 10
        product = (2 * s) % 11
    check = 11 - product
    return b + str(0 if check == 10 else check)


def vat_pt():
    b = str(rnd.randrange(1, 10)) + digits(7)
    check = 11 - sum(int(x) * w for x, w in zip(b, range(9, 1, -1))) % 11
    return b + str(0 if check >= 10 else check)


def vat_el():
    b = digits(8)
    return b + str(sum(int(x) * w for x, w in zip(b, [256, 128, 64, 32, 16, 8, 4, 2])) % 11 % 10)


def vat_it():
    b = digits(10)
    for c in range(10):
        if luhn_ok(b + str(c)):
            return b + str(c)


def vat_se():
    b = digits(9)
    for c in range(10):
        if luhn_ok(b + str(c)):
            return b + str(c) + "01"


def vat_at():
    b = digits(7)
    total = 0
    for i, c in enumerate(b):
        d = int(c) * (2 if i % 2 == 1 else 1)
        total += d // 10 + d % 10
    return "U" + b + str((10 - (total + 4) % 10) % 10)


def vat_fr():
    b = digits(8)
    for c in range(10):
        if luhn_ok(b + str(c)):
            siren = b + str(c)
            return "%02d" % ((12 + 3 * (int(siren) % 97)) % 97) + siren


def vat_nl():
    b = digits(8)
    c = sum(int(x) * w for x, w in zip(b, range(9, 1, -1))) % 11
    if c == 10:
        return None
    return b + str(c) + "B" + "%02d" % rnd.randrange(1, 100)


def vat_ie():
    b = digits(7)
    return b + "WABCDEFGHIJKLMNOPQRSTUV"[sum(int(x) * w for x, w in zip(b, range(8, 1, -1))) % 23]


def vat_gb9():
    b = digits(7)
    total = sum(int(x) * w for x, w in zip(b, range(8, 1, -1)))
    check = (-total) % 97
    return b + "%02d" % check


def vat_gb12():
    return vat_gb9() + "%03d" % rnd.randrange(1, 1000)


def vat_gb5():
    if rnd.random() < 0.5:
        return "GD%03d" % rnd.randrange(0, 500)
    return "HA%03d" % rnd.randrange(500, 1000)


VAT = [("DK", vat_dk), ("FI", vat_fi), ("LU", vat_lu), ("IE", vat_ie), ("AT", vat_at),
       ("DE", vat_de), ("BE", vat_be), ("EL", vat_el), ("PT", vat_pt), ("FR", vat_fr),
       ("IT", vat_it), ("NL", vat_nl), ("SE", vat_se), ("GB", vat_gb9), ("GB", vat_gb12),
       ("GB", vat_gb5)]


def write_vat():
    lines = ["# country;number;valid (by the published rules)"]
    for country, make in VAT:
        for _ in range(15):
            v = make_until(make)
            lines.append("%s;%s;1" % (country, v))
            # one character more or less never has the published form
            lines.append("%s;%s;0" % (country, v + str(rnd.randrange(10))))
            lines.append("%s;%s;0" % (country, v[:-1]))
    for country in ("DK", "FI", "LU", "DE", "BE", "EL", "PT", "IT", "SE"):
        v = make_until(dict(VAT)[country])
        i = rnd.randrange(len(v))
        lines.append("%s;%s;0" % (country, v[:i] + "A" + v[i + 1:]))
    for country in ("ES", "US", "dk"):
        lines.append("%s;12345678;0" % country)
    return lines


for name, lines in (("nif_corpus.txt", write_nif()), ("ccc_corpus.txt", write_ccc()),
                    ("vat_corpus.txt", write_vat())):
    with open(name, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
