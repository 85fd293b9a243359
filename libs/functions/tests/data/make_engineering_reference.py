#!/usr/bin/env python3
"""Regenerates engineering_reference.tsv: engineering and forecast formulas evaluated by
LibreOffice and Gnumeric.

Run by hand where both programs are installed (`libreoffice --headless`, `ssconvert`); the
tests read only the committed TSV. The workbook machinery is shared with
make_stats_reference.py. A row keeps the value on which the programs agree (numbers within
1e-9 relative, texts exactly), or LibreOffice's alone where Gnumeric lacks the function;
rows where this system deliberately answers otherwise are listed in DIFFERENT with the
reason and left out. Texts are written quoted.

Columns: formula, expected, source.
"""
import csv, os, subprocess, sys, tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_stats_reference as msr  # noqa: E402

msr.XLFN |= {'BITAND', 'BITOR', 'BITXOR', 'BITLSHIFT', 'BITRSHIFT', 'IMCOSH', 'IMCOT', 'IMCSC', 'IMCSCH',
             'IMSEC', 'IMSECH', 'IMSINH', 'IMTAN'}

# Functions whose result is a text.
TEXT_RESULT = ('BIN2HEX', 'BIN2OCT', 'DEC2BIN', 'DEC2HEX', 'DEC2OCT', 'HEX2BIN', 'HEX2OCT', 'OCT2BIN', 'OCT2HEX',
               'COMPLEX', 'IMCONJUGATE', 'IMCOS', 'IMCOSH', 'IMCOT', 'IMCSC', 'IMCSCH', 'IMDIV', 'IMEXP', 'IMLN',
               'IMLOG10', 'IMLOG2', 'IMPOWER', 'IMPRODUCT', 'IMSEC', 'IMSECH', 'IMSIN', 'IMSINH', 'IMSQRT', 'IMSUB',
               'IMSUM', 'IMTAN')


def parse_complex(t):
    """(re, im, suffix) of a complex text as the programs write it, or None."""
    t = t.strip()
    if not t:
        return None
    suffix = ''
    if t[-1] in 'ij':
        suffix, body = t[-1], t[:-1]
        split = max((k for k in range(1, len(body)) if body[k] in '+-' and body[k - 1] not in 'eE'), default=None)
        re_text, im_text = (body[:split], body[split:]) if split is not None else ('0', body)
        im_text = {'': '1', '+': '1', '-': '-1'}.get(im_text, im_text)
        try:
            return float(re_text), float(im_text), suffix
        except ValueError:
            return None
    try:
        return float(t), 0.0, ''
    except ValueError:
        return None


def same_complex(a, b):
    x, y = parse_complex(a), parse_complex(b)
    if x is None or y is None or (x[2] and y[2] and x[2] != y[2]):
        return False
    scale = max(abs(x[0]), abs(x[1]), abs(y[0]), abs(y[1]))
    return abs(x[0] - y[0]) <= 1e-9 * scale and abs(x[1] - y[1]) <= 1e-9 * scale


def q(s):
    return '"' + s.replace('"', '""') + '"'


def seq(xs):
    return '{' + ';'.join(msr.fmt(x) for x in xs) + '}'


def formulas():
    out = []  # (formula, reason this system answers otherwise or None)

    def add(f, different=None):
        out.append((f, different))

    # Radix conversions, negatives and places.
    for t in ['0', '1', '1100100', '0111111111', '1000000000', '1111111111', '11111111111', '12', '', '1010.1']:
        add(f'BIN2DEC({q(t)})')
        add(f'BIN2HEX({q(t)})')
        add(f'BIN2OCT({q(t)})')
    for t, p in [('11111011', 4), ('1', 10), ('1111111111', 2), ('101', 2), ('101', 0), ('101', 11), ('101', 3.9)]:
        add(f'BIN2HEX({q(t)},{p})')
        add(f'BIN2OCT({q(t)},{p})')
    for t in ['0', 'A5', 'ff', '7FFFFFFFFF', '8000000000', 'FFFFFFFFFF', 'FFFFFFFE00', 'FFFFFFFDFF', '1FF', '200',
              'FFE0000000', '1FFFFFFF', '20000000', 'G1', '1234567890A']:
        add(f'HEX2DEC({q(t)})')
        add(f'HEX2BIN({q(t)})')
        add(f'HEX2OCT({q(t)})')
    for t, p in [('F', 8), ('1F', 3), ('FF', 1)]:
        add(f'HEX2BIN({q(t)},{p})')
        add(f'HEX2OCT({q(t)},{p})')
    for t in ['0', '17', '777', '1000', '3777777777', '4000000000', '7777777000', '7777777533', '7777777777', '8']:
        add(f'OCT2DEC({q(t)})')
        add(f'OCT2BIN({q(t)})')
        add(f'OCT2HEX({q(t)})')
    for t, p in [('17', 5), ('17', 1), ('7', 10)]:
        add(f'OCT2BIN({q(t)},{p})')
        add(f'OCT2HEX({q(t)},{p})')
    for x in [0, 1, 9, 58, 255, 511, 512, -1, -54, -512, -513, 3.9, -3.9, 536870911, 536870912, -536870912,
              549755813887, 549755813888, -549755813888, -549755813889]:
        add(f'DEC2BIN({msr.fmt(x)})')
        add(f'DEC2OCT({msr.fmt(x)})')
        add(f'DEC2HEX({msr.fmt(x)})')
    for x, p in [(9, 4), (9, 2), (58, 3), (255, 4), (255, 1), (255, 4.9), (255, 10), (255, 11), (-1, 3), (0, 1)]:
        add(f'DEC2BIN({x},{p})')
        add(f'DEC2OCT({x},{p})')
        add(f'DEC2HEX({x},{p})')

    # Bits.
    for a, b in [(12, 10), (13, 25), (0, 0), (281474976710655, 1), (281474976710655, 281474976710655),
                 (281474976710656, 1), (-1, 1), (1.5, 1), (5, 3)]:
        for f in ['BITAND', 'BITOR', 'BITXOR']:
            add(f'{f}({a},{b})')
    for a, s in [(1, 47), (1, 48), (0, 53), (0, 54), (8, -2), (8, 2.7), (13, 2), (1, -47), (3, 46), (4, 46),
                 (5, 0), (281474976710655, 53), (7, -53), (7, -54), (1.5, 1), (-1, 1)]:
        add(f'BITLSHIFT({a},{s})')
        add(f'BITRSHIFT({a},{s})')

    # Unit conversion across the categories, with prefixes.
    for x, a, b in [(1, 'in', 'cm'), (1, 'm^2', 'ft2'), (1, 'km^3', 'm3'), (1, 'km2', 'm2'), (1, 'cm3', 'm3'),
                    (100, 'C', 'F'), (0, 'F', 'C'), (1, 'K', 'Rank'), (100, 'C', 'Reau'), (25, 'C', 'cel'),
                    (1, 'mK', 'K'), (1, 'kC', 'K'), (1, 'kibyte', 'bit'), (1, 'kbyte', 'bit'), (1, 'Kibyte', 'bit'),
                    (1, 'kim', 'm'), (1, 'dam', 'm'), (1, 'em', 'm'), (1, 'e', 'J'), (1, 'M', 'm'), (1, 'm', 'sec'),
                    (1e308, 'Ym', 'm'), (6, 'tsp', 'tbs'), (1, 'yr', 'day'), (1, 'lbm', 'kg'), (1, 'ton', 'LTON'),
                    (1, 'atm', 'mmHg'), (1, 'mi', 'km'), (1, 'mph', 'kn'), (1, 'm/s', 'km/h'), (1, 'ha', 'm2'),
                    (1, 'gal', 'l'), (1, 'T', 'ga'), (1, 'BTU', 'J'), (1, 'N', 'dyn'), (1, 'ly', 'pc'),
                    (1, 'uk_acre', 'us_acre'), (-40, 'F', 'C'), (0, 'C', 'mK'), (1, 'Reau', 'fah'), (1, 'h', 'W'),
                    (1, 'HP', 'PS'), (1, 'psi', 'Pa'), (1, 'Torr', 'Pa'), (1, 'lbf', 'N'), (1, 'cal', 'J'),
                    (1, 'eV', 'J'), (1, 'Wh', 'J'), (1, 'flb', 'J'), (1, 'HPh', 'J'), (1, 'sg', 'g'),
                    (1, 'u', 'g'), (1, 'ozm', 'g'), (1, 'grain', 'mg'), (1, 'stone', 'kg'), (1, 'uk_cwt', 'cwt'),
                    (1, 'Nmi', 'm'), (1, 'yd', 'ft'), (1, 'ang', 'nm'), (1, 'ell', 'in'), (1, 'Picapt', 'mm'),
                    (1, 'pica', 'mm'), (1, 'survey_mi', 'mi'), (1, 'day', 'sec'), (1, 'hr', 'mn'), (1, 'ms', 's'),
                    (1, 'kPa', 'atm'), (1, 'mmHg', 'Pa'), (1, 'pond', 'N'), (1, 'kcal', 'J'), (1, 'kWh', 'MJ'),
                    (1, 'W', 'HP'), (1, 'mT', 'ga'), (1, 'tspm', 'ml'), (1, 'oz', 'ml'), (1, 'cup', 'oz'),
                    (1, 'pt', 'uk_pt'), (1, 'qt', 'uk_qt'), (1, 'uk_gal', 'l'), (1, 'mi3', 'km3'), (1, 'yd3', 'ft3'),
                    (1, 'in3', 'cm3'), (1, 'barrel', 'gal'), (1, 'bushel', 'l'), (1, 'MTON', 'm3'), (1, 'GRT', 'm3'),
                    (1, 'ar', 'm2'), (1, 'in2', 'cm2'), (1, 'yd2', 'm2'), (1, 'mi2', 'km2'), (1, 'Nmi2', 'm2'),
                    (1, 'Morgen', 'ha'), (1, 'Mibyte', 'kbit'), (1, 'Gbit', 'Mbyte'), (1, 'm/h', 'm/s'),
                    (1, 'admkn', 'kn'), (1, 'Nmi3', 'm3'), (1, 'ly2', 'm2'), (1, 'ang2', 'm2'), (1, 'ang3', 'm3'),
                    (1, 'Pica2', 'in2'), (1, 'Pica3', 'in3'), (1, 'dym', 'N'), (1, 'at', 'Pa'), (1, 'hh', 'J'),
                    (1, 'regton', 'm3'), (1, 'lt', 'L'), (1, 'us_pt', 'l'), (1, 'hweight', 'kg'),
                    (1, 'brton', 'kg'), (1, 'shweight', 'kg'), (1, 'kel', 'C'), (1, 'fah', 'K'), (1, 'min', 'hr'),
                    (1, 'dd', 's'), (1, 'km/hr', 'mph')]:
        add(f'CONVERT({msr.fmt(x)},{q(a)},{q(b)})')

    # Complex numbers.
    for a, b in [(3, 4), (3, -4), (0, 1), (0, -1), (3, 1), (0, 2.5), (0, 0), (-2, 0), (1.5, -0.25), (1e20, 1e-20)]:
        add(f'COMPLEX({msr.fmt(a)},{msr.fmt(b)})')
        add(f'COMPLEX({msr.fmt(a)},{msr.fmt(b)},"j")')
    add('COMPLEX(3,4,"J")')
    operands = ['3+4i', '-3-4i', '1e+5i', '2e-3+4i', 'i', '-i', '4j', '0.5-1.5i', '-2', '7', '1+i', '-1+2j',
                '3+4I', '3+4', 'i3', '3 + 4i', '']
    for z in operands:
        for f in ['IMREAL', 'IMAGINARY', 'IMABS', 'IMARGUMENT', 'IMCONJUGATE']:
            add(f'{f}({q(z)})')
    for z in ['1+i', '-1+2j', '0.5-1.5i', '3', '-4', '2i', '0.25+3i', '-2-0.5i']:
        for f in ['IMCOS', 'IMCOSH', 'IMCOT', 'IMCSC', 'IMCSCH', 'IMEXP', 'IMLN', 'IMLOG10', 'IMLOG2', 'IMSEC',
                  'IMSECH', 'IMSIN', 'IMSINH', 'IMSQRT', 'IMTAN']:
            add(f'{f}({q(z)})')
    for f in ['IMLN', 'IMLOG10', 'IMLOG2', 'IMCOT', 'IMCSC', 'IMCSCH', 'IMARGUMENT', 'IMSQRT', 'IMSEC', 'IMEXP']:
        add(f'{f}(0)')
    add('IMEXP(1000)')
    for a, b in [('1+i', '2-3i'), ('-238+240i', '10+24i'), ('1', '2j'), ('5+3j', '5'), ('1+i', '0'),
                 ('1+i', '1+j'), ('0', '3-4i')]:
        add(f'IMSUB({q(a)},{q(b)})')
        add(f'IMDIV({q(a)},{q(b)})')
    for z, p in [('i', 2), ('1+i', 3), ('2j', -2), ('1+i', 0.5), ('-4', 0.5), ('0', 2), ('0', 0), ('0', -1),
                 ('3-4i', -3), ('1+i', 64), ('1.1', 65)]:
        add(f'IMPOWER({q(z)},{msr.fmt(p)})')
    add('IMSUM("3+4i","5-3i")')
    add('IMSUM("1+j",2)')
    add('IMSUM("1+i","2+j")')
    add('IMSUM({"1+i","2";"3i","4-i"})')
    add('IMPRODUCT("1+2i","3-4i")')
    add('IMPRODUCT({"2","3i"},"1-i")')
    add('IMPRODUCT("i","j")')

    # Steps and error functions.
    for a in ['5', '0', '5,5', '0.5', '0.30000000000000004,0.3', '-1,-1.5']:
        add(f'DELTA({a})')
        add(f'GESTEP({a})')
    for x in [0, 0.1, 0.3, 0.4999, 0.5, 1, 1.5, 2, 3, 5, 6, -0.3, -1, -2.5, 1e-10]:
        add(f'ERF({msr.fmt(x)})')
        add(f'ERFC({msr.fmt(x)})')
        add(f'ERF.PRECISE({msr.fmt(x)})')
        add(f'ERFC.PRECISE({msr.fmt(x)})')
    for a, b in [(0, 1), (1, 0), (0.5, 1.5), (-1, 2), (0.2, 0.3)]:
        add(f'ERF({a},{b})')

    # Bessel functions.
    for x in [0, 0.01, 0.5, 1, 1.9, 2.5, 5, 10, 24.9, 25, 25.1, 30, 50, 100, -2, -7.5]:
        for n in [0, 1, 2, 3, 5, 10]:
            add(f'BESSELJ({msr.fmt(x)},{n})')
            add(f'BESSELI({msr.fmt(x)},{n})')
            add(f'BESSELY({msr.fmt(x)},{n})')
            add(f'BESSELK({msr.fmt(x)},{n})')
    for f in ['BESSELJ(1,1.9)', 'BESSELJ(1,-1)', 'BESSELY(0,0)', 'BESSELY(-1,1)', 'BESSELK(0,0)',
              'BESSELJ(3000,1)', 'BESSELJ(100,50)', 'BESSELJ(50,100)', 'BESSELJ(0.01,10)', 'BESSELJ(300,1000)']:
        add(f)
    add('BESSELJ(1,100001)', 'orders above 100,000 are #NUM!')

    # Exponential-smoothing forecasts. LibreOffice alone computes them, and it fits its own
    # model (another initial state, weight search and season test), so only the rows whose
    # answer does not depend on the model are compared; the others are kept out with the reason.
    line_y, line_t = seq(range(2, 17, 2)), seq(range(1, 9))
    cycle = [1, 5, 9, 5] * 6
    trend = [v + 0.1 * i for i, v in enumerate(cycle)]
    t24 = seq(range(1, 25))
    noisy = seq([3, 5, 4, 6, 8, 7, 9, 12, 10, 13])
    t10 = seq(range(1, 11))
    model = 'LibreOffice fits another model (initial state, weight search, season test)'
    for target in [9, 8.5, 10]:
        add(f'FORECAST.ETS({msr.fmt(target)},{line_y},{line_t})')
    add(f'FORECAST.ETS(7,{line_y},{line_t})', 'a target before the last point is #NUM!')
    add(f'FORECAST.ETS.SEASONALITY({line_y},{line_t})', 'no season found is 0')
    add(f'FORECAST.ETS.SEASONALITY({seq(cycle)},{t24})')
    add(f'FORECAST.ETS.SEASONALITY({seq(trend)},{t24})')
    add(f'FORECAST.ETS.SEASONALITY({noisy},{t10})', model)
    for target in [25, 26, 28, 30]:
        add(f'FORECAST.ETS({target},{seq(trend)},{t24})', model)
        add(f'FORECAST.ETS({target},{seq(trend)},{t24},4)', model)
        add(f'FORECAST.ETS.CONFINT({target},{seq(trend)},{t24})', model)
    for target in [11, 12, 15]:
        add(f'FORECAST.ETS({target},{noisy},{t10})', model)
        add(f'FORECAST.ETS({target},{noisy},{t10},0)', model)
        add(f'FORECAST.ETS.CONFINT({target},{noisy},{t10},0.9,0)', model)
    for k in range(0, 10):
        reason = None if k in (0, 8) else 'statistic types are 1 to 8' if k == 9 else model
        add(f'FORECAST.ETS.STAT({noisy},{t10},{k})', reason)
        add(f'FORECAST.ETS.STAT({seq(trend)},{t24},{k})', reason)
    add(f'FORECAST.ETS.STAT({seq([1, 2, 3, 4])},{seq([1, 3, 5, 7])},8)')
    add(f'FORECAST.ETS.CONFINT(9,{line_y},{line_t},0)', 'the confidence level lies strictly between 0 and 1')
    add(f'FORECAST.ETS.CONFINT(9,{line_y},{line_t},1)', 'the confidence level lies strictly between 0 and 1')
    add(f'FORECAST.ETS(9,{line_y},{line_t},1,1,8)')
    add(f'FORECAST.ETS(9,{line_y},{line_t},-1)')
    add(f'FORECAST.ETS(5,{seq([1, 2, 3])},{seq([1, 2, 3, 4])})', 'ranges of different sizes are #N/A')
    # Month ends of 2023 (serials), one point a month.
    ends = [44957, 44985, 45016, 45046, 45077, 45107, 45138, 45169, 45199, 45230, 45260, 45291]
    ys = seq([100 + 3 * i for i in range(12)])
    month_ends = 'month-end timelines step by whole months'
    add(f'FORECAST.ETS(45322,{ys},{seq(ends)})', month_ends)
    add(f'FORECAST.ETS(45351,{ys},{seq(ends)})', month_ends)
    add(f'FORECAST.ETS.STAT({ys},{seq(ends)},8)', month_ends)
    return out


# LibreOffice writes some errors by number: Err:502 is an invalid argument (#NUM!).
LO_ERRORS = {'Err:502': '#NUM!', 'Err:504': '#VALUE!', 'Err:532': '#DIV/0!'}


def evaluate(cells):
    """Both programs' results: (numbers rebuilt to full precision, raw display texts)."""
    d = tempfile.mkdtemp()
    src = os.path.join(d, 'in.xlsx')
    msr.write_xlsx(src, cells)
    subprocess.run(['libreoffice', '--headless', f'-env:UserInstallation=file://{d}/profile',
                    '--convert-to', 'csv', '--outdir', d, src], check=True, capture_output=True, timeout=900)
    subprocess.run(['ssconvert', '--recalc', src, os.path.join(d, 'gn.csv')], check=True, capture_output=True,
                   timeout=900)
    out = []
    for name in ['in.csv', 'gn.csv']:
        path = os.path.join(d, name)
        numbers = [LO_ERRORS.get(v, v) for v in msr.read_csv(path, len(cells))]
        with open(path, newline='') as fh:
            raw = [LO_ERRORS.get(r[0], r[0]) if r else '' for r in csv.reader(fh)]
        out.append((numbers, (raw + [''] * len(cells))[:len(cells)]))
    return out


# Where the programs disagree, the program whose answer matches how this system defines the
# function (formula prefix -> program, reason).
PREFER = [
    ('HEX2', 'lo', 'ten-digit texts are two\'s complement; results must fit the target radix'),
    ('OCT2', 'lo', 'results must fit the target radix'),
    ('BITAND(', 'lo', 'operands lie in 0 .. 2^48 - 1'),
    ('BITOR(', 'lo', 'operands lie in 0 .. 2^48 - 1'),
    ('BITXOR(', 'lo', 'operands lie in 0 .. 2^48 - 1'),
    ('DEC2', 'gnumeric', 'the number is truncated toward zero'),
    ('BESSELK(', 'gnumeric', 'LibreOffice approximates K to about 8 digits'),
    ('BESSELY(', 'lo', 'Y is defined for x > 0 only'),
    ('BESSELJ(1,', 'lo', 'the order is truncated and may not be negative'),
    ('IMPOWER("i",2)', 'gnumeric', 'whole powers up to 64 are repeated products'),
    ('IMPOWER("2j",-2)', 'gnumeric', 'whole powers up to 64 are repeated products'),
    ('IMPOWER("1+i",64)', 'gnumeric', 'whole powers up to 64 are repeated products'),
    ('IMPOWER("0",0)', 'lo', 'zero to a power that is not positive is #NUM!'),
    ('IMDIV("1+i","0")', 'lo', 'division by zero is #NUM!'),
    ('IMSUB("5+3j",', 'lo', 'a result keeps its operands\' suffix'),
    ('IMDIV("5+3j",', 'lo', 'a result keeps its operands\' suffix'),
    ('IMEXP(1000)', 'lo', 'an overflowing part is #NUM!'),
    ('IMCOT(0)', 'gnumeric', 'poles are #NUM!'),
    ('IMCSC(0)', 'gnumeric', 'poles are #NUM!'),
    ('IMCSCH(0)', 'gnumeric', 'poles are #NUM!'),
    ('IMSEC(0)', 'gnumeric', 'secant of 0 is 1'),
    ('IMARGUMENT("3 + 4i")', 'lo', 'complex texts hold no spaces'),
    ('IMREAL("3 + 4i")', 'lo', 'complex texts hold no spaces'),
    ('IMAGINARY("3 + 4i")', 'lo', 'complex texts hold no spaces'),
    ('IMABS("3 + 4i")', 'lo', 'complex texts hold no spaces'),
    ('IMCONJUGATE("3 + 4i")', 'lo', 'complex texts hold no spaces'),
]

# Rows where this system's definition differs from both programs: formula prefix -> reason.
_BITS = 'bit operands must be whole numbers and shifts may not reach 2^48 or beyond 53 places'
_FACTOR = 'the unit table holds the exact factor of the current definition'
DIFFERENT = [
    ('BITAND(1.5,', _BITS), ('BITOR(1.5,', _BITS), ('BITXOR(1.5,', _BITS), ('BITLSHIFT(1.5,', _BITS),
    ('BITRSHIFT(1.5,', _BITS), ('BITLSHIFT(1,48)', _BITS), ('BITLSHIFT(0,54)', _BITS), ('BITRSHIFT(0,54)', _BITS),
    ('BITLSHIFT(4,46)', _BITS), ('BITRSHIFT(7,-53)', _BITS), ('BITLSHIFT(7,-54)', _BITS), ('BITRSHIFT(7,-54)', _BITS),
    ('CONVERT(1,"m","sec")', 'units of two quantities are #N/A, as any unit not found'),
    ('CONVERT(1,"atm","mmHg")', _FACTOR), ('CONVERT(1,"flb","J")', _FACTOR), ('CONVERT(1,"sg","g")', _FACTOR),
    ('CONVERT(1,"kPa","atm")', _FACTOR), ('CONVERT(1,"mmHg","Pa")', _FACTOR),
    ('IMREAL("")', 'the empty text is 0'), ('IMAGINARY("")', 'the empty text is 0'),
    ('IMABS("")', 'the empty text is 0'), ('IMARGUMENT("")', 'the empty text is 0, whose angle is #DIV/0!'),
    ('IMCONJUGATE("")', 'the empty text is 0'),
    ('IMSQRT("-4")', 'the square root keeps its real part of about 1.2e-16'),
    ('IMSUB("1+i","1+j")', 'operands may not mix the suffixes i and j'),
    ('IMDIV("1+i","1+j")', 'operands may not mix the suffixes i and j'),
    ('IMPRODUCT("i","j")', 'operands may not mix the suffixes i and j'),
]


def preference(f):
    for prefix, program, _ in PREFER:
        if f.startswith(prefix):
            return program
    return None


def main():
    items = formulas()
    (lo, lo_raw), (gn, gn_raw) = evaluate([f for f, _ in items])
    out = []
    for i, (f, different) in enumerate(items):
        if different or any(f.startswith(p) for p, _ in DIFFERENT):
            continue
        text = f.startswith(TEXT_RESULT)
        a, b = lo[i], gn[i]
        if text and (lo_raw[i] not in msr.ERRORS or gn_raw[i] not in msr.ERRORS):
            a, b = lo_raw[i], gn_raw[i]
            if a == b:
                out.append((f, q(a), 'agreed'))
            elif b == '#NAME?':
                out.append((f, q(a), 'lo-only'))
            elif a == '#NAME?' and parse_complex(b):
                out.append((f, q(b), 'gnumeric-only'))
            elif preference(f) in ('lo', 'gnumeric') and (a if preference(f) == 'lo' else b) != '#NAME?':
                chosen = a if preference(f) == 'lo' else b
                out.append((f, chosen if chosen in msr.ERRORS else q(chosen), preference(f)))
            elif f.startswith('IM') and same_complex(a, b):
                # The programs write different numbers of digits; the tests compare complex
                # texts by value.
                out.append((f, q(a), 'agreed'))
            else:
                print(f'skipped {f}: lo={a} gnumeric={b}', file=sys.stderr)
            continue
        expected, source = msr.judge(a, b, preference(f))
        if expected is None and b == '#NAME?' and a in msr.ERRORS:
            expected, source = a, 'lo-only'
        if expected is None:
            print(f'skipped {f}: {source}', file=sys.stderr)
            continue
        out.append((f, expected, source))
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, 'engineering_reference.tsv'), 'w') as fh:
        fh.write('formula\texpected\tsource\n')
        for row in out:
            fh.write('\t'.join(row) + '\n')


if __name__ == '__main__':
    main()
