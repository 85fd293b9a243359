#!/usr/bin/env python3
"""Regenerates stats_reference.tsv: statistical formulas evaluated by LibreOffice and Gnumeric.

Run by hand where both programs are installed (`libreoffice --headless`, `ssconvert`); the
tests read only the committed TSV. Each formula goes into a minimal XLSX without cached
values; array results are read element by element through INDEX. A row keeps the value on
which the programs agree within 1e-9 relative ("agreed"), else LibreOffice's or Gnumeric's
alone; OVERRIDES holds the rows where this system deliberately answers otherwise.

Columns: formula, expected, source.
"""
import csv, math, os, re, subprocess, sys, tempfile, zipfile
from xml.sax.saxutils import escape

# ---------------------------------------------------------------- formulas

def fmt(x):
    if isinstance(x, bool):
        return 'TRUE' if x else 'FALSE'
    if isinstance(x, str):
        return x
    r = repr(float(x))
    return r[:-2] if r.endswith('.0') else r

def call(name, *args):
    return f'{name}(' + ','.join(fmt(a) for a in args) + ')'

def formulas():
    out = []  # (formula, rows, cols) — rows/cols for array results, else None
    def add(name, *args, shape=None):
        out.append((call(name, *args), shape))

    # Normal family
    for z in [-38, -20, -10, -5, -3, -1.5, -0.7071, -0.5, -0.1, 0, 0.1, 0.5, 0.7072, 1, 1.96, 3, 5, 8.2, 10]:
        add('NORM.S.DIST', z, True)
    for z in [-5, -1, 0, 0.3, 2.5, 9]:
        add('NORM.S.DIST', z, False)
    for x in [-4, 0, 3, 4.2, 11]:
        add('NORM.DIST', x, 3, 2, True)
        add('NORM.DIST', x, 3, 2, False)
    for p in [1e-300, 1e-100, 1e-20, 1e-10, 1e-5, 0.001, 0.02, 0.02425, 0.1, 0.3, 0.5, 0.7, 0.9, 0.975,
              0.97575, 0.98, 0.999, 0.9999999999]:
        add('NORM.S.INV', p)
    for p in [0.01, 0.4, 0.95]:
        add('NORM.INV', p, 10, 3)
        add('LOGNORM.INV', p, 0.5, 1.2)
    for x in [0.01, 0.5, 1, 2, 10]:
        add('LOGNORM.DIST', x, 0.5, 1.2, True)
        add('LOGNORM.DIST', x, 0.5, 1.2, False)
    for x in [-3, -0.4, 0, 0.2, 1.5, 6]:
        add('GAUSS', x)
        add('PHI', x)
    for x in [-0.99, -0.5, 0.1, 0.75, 0.999]:
        add('FISHER', x)
    for y in [-3, 0.4, 2]:
        add('FISHERINV', y)
    for a, s, n in [(0.05, 2.5, 50), (0.01, 1, 100), (0.5, 3, 7), (0.9, 1, 2.9)]:
        add('CONFIDENCE.NORM', a, s, n)
        add('CONFIDENCE.T', a, s, n)

    # Student t
    for df in [1, 2, 3, 5, 10, 30, 100, 1000]:
        for x in [-10, -2.5, -1, -0.3, 0, 0.3, 1, 2.5, 10, 50]:
            add('T.DIST', x, df, True)
        for x in [-2.5, 0, 0.3, 4]:
            add('T.DIST', x, df, False)
        for x in [0, 0.3, 1, 2.5, 10]:
            add('T.DIST.2T', x, df)
            add('T.DIST.RT', x, df)
        for p in [0.001, 0.01, 0.05, 0.2, 0.45, 0.55, 0.8, 0.95, 0.99, 0.999]:
            add('T.INV', p, df)
        for p in [0.001, 0.05, 0.5, 0.9]:
            add('T.INV.2T', p, df)
    add('TDIST', 1, 5.9, 2)
    add('TDIST', 1.5, 10, 1)

    # Chi-square
    for k in [1, 2, 3, 5, 10, 50, 200]:
        for x in [0.001, 0.1, 0.5, 1, 2, 5, 10, 30, 100, 400]:
            add('CHISQ.DIST', x, k, True)
            add('CHISQ.DIST.RT', x, k)
        for x in [0.1, 2, 10]:
            add('CHISQ.DIST', x, k, False)
        for p in [0.001, 0.01, 0.05, 0.5, 0.95, 0.99, 0.999]:
            add('CHISQ.INV', p, k)
            add('CHISQ.INV.RT', p, k)

    # F
    for d1, d2 in [(1, 1), (2, 5), (3, 10), (5, 2), (10, 30), (50, 50), (100, 7)]:
        for x in [0.01, 0.2, 0.5, 1, 2, 5, 20]:
            add('F.DIST', x, d1, d2, True)
            add('F.DIST.RT', x, d1, d2)
        for x in [0.2, 1, 5]:
            add('F.DIST', x, d1, d2, False)
        for p in [0.01, 0.05, 0.5, 0.95, 0.99]:
            add('F.INV', p, d1, d2)
            add('F.INV.RT', p, d1, d2)

    # Gamma, beta, exponential, Weibull
    for a, b in [(0.5, 1), (1, 2), (2.5, 0.7), (9, 2), (100, 1)]:
        for x in [0.01, 0.5, 1, 3, 10, 50, 150]:
            add('GAMMA.DIST', x, a, b, True)
            add('GAMMA.DIST', x, a, b, False)
        for p in [0.001, 0.05, 0.5, 0.95, 0.999]:
            add('GAMMA.INV', p, a, b)
    for x in [-2.5, -0.5, 0.1, 0.5, 1.5, 5, 10.3, 50, 100.5, 170.5, 171.5]:
        add('GAMMA', x)
    for x in [0.001, 0.5, 1.5, 3, 10, 15, 100, 1e5, 1e300]:
        add('GAMMALN', x)
    for a, b in [(0.5, 0.5), (1, 3), (2, 2), (2, 5), (8, 10), (30, 0.8)]:
        for x in [0.01, 0.1, 0.3, 0.5, 0.7, 0.9, 0.99]:
            add('BETA.DIST', x, a, b, True)
            add('BETA.DIST', x, a, b, False)
        for p in [0.001, 0.05, 0.5, 0.95, 0.999]:
            add('BETA.INV', p, a, b)
    add('BETA.DIST', 2, 2, 3, True, 1, 4)
    add('BETA.DIST', 2, 2, 3, False, 1, 4)
    add('BETA.INV', 0.3, 2, 3, 1, 4)
    add('BETADIST', 0.4, 2, 3)
    for x in [0, 1e-20, 0.5, 3]:
        for lam in [0.5, 2]:
            add('EXPON.DIST', x, lam, True)
            add('EXPON.DIST', x, lam, False)
    for x in [0.1, 1, 2.5]:
        for al, be in [(0.5, 1), (1.5, 3), (4, 2)]:
            add('WEIBULL.DIST', x, al, be, True)
            add('WEIBULL.DIST', x, al, be, False)

    # Discrete
    for n, p, ks in [(10, 0.5, [0, 3, 5, 10]), (20, 0.1, [0, 2, 7]), (100, 0.3, [10, 30, 45]),
                     (1000, 0.02, [5, 20, 40]), (20000, 0.25, [4800, 5000, 5200])]:
        for k in ks:
            add('BINOM.DIST', k, n, p, True)
            add('BINOM.DIST', k, n, p, False)
        for alpha in [0.01, 0.5, 0.99]:
            add('BINOM.INV', n, p, alpha)
    add('BINOM.DIST.RANGE', 60, 0.75, 48)
    add('BINOM.DIST.RANGE', 60, 0.75, 45, 50)
    add('BINOM.DIST.RANGE', 50000, 0.5, 10000, 24000)
    for m in [0.5, 5, 20, 2000]:
        for k in [0, 1, 5, 20, 1001, 2000]:
            add('POISSON.DIST', k, m, True)
            add('POISSON.DIST', k, m, False)
    for x, n, K, N in [(1, 5, 4, 20), (1, 4, 8, 20), (3, 10, 40, 100), (20, 50, 300, 1000), (0, 5, 4, 20)]:
        add('HYPGEOM.DIST', x, n, K, N, False)
        add('HYPGEOM.DIST', x, n, K, N, True)
    for f, s, p in [(3, 5, 0.4), (0, 3, 0.5), (10, 1, 0.2), (50, 20, 0.3)]:
        add('NEGBINOM.DIST', f, s, p, False)
        add('NEGBINOM.DIST', f, s, p, True)

    # Descriptive statistics on small data sets
    d1 = '{3,4,5,2,3,4,5,6,4,7}'
    d2 = '{1.5,-2,8.25,3,3,0.5,11,-4}'
    for d in [d1, d2]:
        for name in ['AVERAGE', 'MEDIAN', 'STDEV.S', 'STDEV.P', 'VAR.S', 'VAR.P', 'DEVSQ', 'AVEDEV', 'KURT',
                     'SKEW', 'SKEW.P']:
            add(name, d)
        for k in [0, 0.1, 0.35, 0.9, 1]:
            add('PERCENTILE.INC', d, k)
        for k in [0.1, 0.35, 0.9]:
            add('PERCENTILE.EXC', d, k)
        for q in [0, 1, 2, 3, 4]:
            add('QUARTILE.INC', d, q)
        for q in [1, 2, 3]:
            add('QUARTILE.EXC', d, q)
        for x, sig in [(3, 3), (4.5, 3), (5, 2), (6.9, 5)]:
            add('PERCENTRANK.INC', d, x, sig)
            add('PERCENTRANK.EXC', d, x, sig)
        add('TRIMMEAN', d, 0.25)
        add('LARGE', d, 2)
        add('SMALL', d, 3)
        add('RANK.AVG', 3, d)
        add('RANK.EQ', 3, d, 1)
    add('GEOMEAN', '{2,9,4.5,7}')
    add('HARMEAN', '{2,9,4.5,7}')
    add('MODE.SNGL', '{1,2,2,3,3}')
    add('PROB', '{0,1,2,3}', '{0.2,0.3,0.1,0.4}', 2)
    add('PROB', '{0,1,2,3}', '{0.2,0.3,0.1,0.4}', 1, 3)
    add('FREQUENCY', '{79;85;78;85;50;81;95;88;97}', '{70;79;89}', shape=(4, 1))
    add('FREQUENCY', '{1;2;3;4;5}', '{3;1}', shape=(3, 1))
    add('MODE.MULT', '{1,2,3,4,3,2,1,2,3}', shape=(2, 1))

    # Paired data
    xs = '{20,28,31,38,40}'
    ys = '{2.5,3.1,4.2,4.8,5.9}'
    for name in ['CORREL', 'PEARSON', 'RSQ', 'SLOPE', 'INTERCEPT', 'STEYX', 'COVARIANCE.P', 'COVARIANCE.S']:
        add(name, ys, xs)
    add('FORECAST.LINEAR', 30, ys, xs)
    add('CORREL', '{1e200,2e200,3e200}', '{1,5,2}')
    add('CORREL', '{1e-200,2e-200,3e-200}', '{1,5,2}')

    # Hypothesis tests
    a = '{3,4,5,8,9,1,2,4,5}'
    b = '{6,19,3,2,14,4,5,17,1}'
    for tails in [1, 2]:
        for ty in [1, 2, 3]:
            add('T.TEST', a, b, tails, ty)
    add('T.TEST', '{1,2,3,4}', '{3,4,5,8,9,1,2}', 2, 3)
    add('CHISQ.TEST', '{58,35;11,25;10,23}', '{45.35,47.65;17.56,18.44;16.09,16.91}')
    add('CHISQ.TEST', '{10,20,30}', '{15,15,30}')
    add('F.TEST', '{6,7,9,15,21}', '{20,28,31,38,40}')
    add('F.TEST', '{6,7,9,15,21,3}', '{20,28,31,38,40}')
    add('Z.TEST', '{3,6,7,8,6,5,4,2,1,9}', 4)
    add('Z.TEST', '{3,6,7,8,6,5,4,2,1,9}', 6)
    add('Z.TEST', '{3,6,7,8,6,5,4,2,1,9}', 4, 2.5)

    # Regression
    y1 = '{1;3;2;5;4;7}'
    x1 = '{1;2;3;4;5;6}'
    x2 = '{1,4;2,1;3,3;4,9;5,2;6,6}'
    add('LINEST', y1, x1, True, True, shape=(5, 2))
    add('LINEST', y1, x2, True, True, shape=(5, 3))
    add('LINEST', y1, x2, False, True, shape=(5, 3))
    add('LOGEST', y1, x1, True, True, shape=(5, 2))
    add('LOGEST', y1, x2, True, True, shape=(5, 3))
    add('TREND', y1, x2, '{7,1;8,8}', shape=(2, 1))
    add('GROWTH', y1, x1, '{7;8}', shape=(2, 1))
    add('TREND', y1, x1, '{7;8}', False, shape=(2, 1))
    return out

# ---------------------------------------------------------------- evaluation

XLFN = {'GAMMA', 'GAUSS', 'PHI'}

def xl_formula(f):
    def fix(m):
        name = m.group(1)
        return ('_xlfn.' if '.' in name or name in XLFN else '') + name + '('
    return re.sub(r'([A-Z][A-Z0-9.]*)\(', fix, f)

def write_xlsx(path, cells):
    rows = []
    # Column A holds the formula; B and C its decimal mantissa and exponent, because LibreOffice
    # writes small numbers in fixed notation with too few significant digits.
    for i, f in enumerate(cells, 1):
        e = f'INT(LOG10(ABS(A{i})))'
        rows.append(f'<row r="{i}"><c r="A{i}" s="1"><f>{escape(xl_formula(f))}</f></c>'
                    f'<c r="B{i}"><f>A{i}/10^{e}</f></c><c r="C{i}"><f>{e}</f></c></row>')
    ns = 'http://schemas.openxmlformats.org'
    sheet = (f'<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="{ns}/spreadsheetml/2006/main">'
             '<sheetData>' + ''.join(rows) + '</sheetData></worksheet>')
    styles = (f'<?xml version="1.0" encoding="UTF-8"?><styleSheet xmlns="{ns}/spreadsheetml/2006/main">'
              '<numFmts count="1"><numFmt numFmtId="164" formatCode="0.0000000000000000E+00"/></numFmts>'
              '<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
              '<fills count="1"><fill><patternFill patternType="none"/></fill></fills>'
              '<borders count="1"><border/></borders>'
              '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
              '<cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>'
              '<xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/></cellXfs>'
              '</styleSheet>')
    rel = f'{ns}/officeDocument/2006/relationships'
    wb = (f'<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="{ns}/spreadsheetml/2006/main" xmlns:r="{rel}">'
          '<sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets><calcPr fullCalcOnLoad="1"/></workbook>')
    wbrels = (f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="{ns}/package/2006/relationships">'
              f'<Relationship Id="rId1" Type="{rel}/worksheet" Target="worksheets/sheet1.xml"/>'
              f'<Relationship Id="rId2" Type="{rel}/styles" Target="styles.xml"/></Relationships>')
    rels = (f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="{ns}/package/2006/relationships">'
            f'<Relationship Id="rId1" Type="{rel}/officeDocument" Target="xl/workbook.xml"/></Relationships>')
    sml = 'application/vnd.openxmlformats-officedocument.spreadsheetml'
    ct = (f'<?xml version="1.0" encoding="UTF-8"?><Types xmlns="{ns}/package/2006/content-types">'
          '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
          '<Default Extension="xml" ContentType="application/xml"/>'
          f'<Override PartName="/xl/workbook.xml" ContentType="{sml}.sheet.main+xml"/>'
          f'<Override PartName="/xl/worksheets/sheet1.xml" ContentType="{sml}.worksheet+xml"/>'
          f'<Override PartName="/xl/styles.xml" ContentType="{sml}.styles+xml"/></Types>')
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        for name, text in [('[Content_Types].xml', ct), ('_rels/.rels', rels), ('xl/workbook.xml', wb),
                           ('xl/_rels/workbook.xml.rels', wbrels), ('xl/worksheets/sheet1.xml', sheet),
                           ('xl/styles.xml', styles)]:
            z.writestr(name, text)

def read_csv(path, n):
    vals = []
    with open(path, newline='') as fh:
        for r in csv.reader(fh):
            r = (r + ['', '', ''])[:3]
            try:
                m, e = float(r[1]), int(float(r[2]))
                # Mantissa and exponent rebuild the value to 15 significant digits.
                vals.append(repr(float(f'{r[1]}e{e}')) if math.isfinite(m) and m != 0 else r[0])
            except ValueError:
                vals.append(r[0])
    return (vals + [''] * n)[:n]

def evaluate(cells):
    d = tempfile.mkdtemp()
    src = os.path.join(d, 'in.xlsx')
    write_xlsx(src, cells)
    subprocess.run(['libreoffice', '--headless', f'-env:UserInstallation=file://{d}/profile',
                    '--convert-to', 'csv', '--outdir', d, src], check=True, capture_output=True, timeout=900)
    lo = read_csv(os.path.join(d, 'in.csv'), len(cells))
    subprocess.run(['ssconvert', '--recalc', src, os.path.join(d, 'gn.csv')], check=True, capture_output=True,
                   timeout=900)
    gn = read_csv(os.path.join(d, 'gn.csv'), len(cells))
    return lo, gn

def as_number(s):
    try:
        x = float(s)
        return x if math.isfinite(x) else None
    except ValueError:
        return None

def close(a, b):
    return a == b or abs(a - b) <= 1e-9 * max(abs(a), abs(b))

ERRORS = {'#NULL!', '#DIV/0!', '#VALUE!', '#REF!', '#NAME?', '#NUM!', '#N/A'}

def judge(lo, gn, prefer=None):
    """(expected, source) from the two programs' texts; expected None when they give no usable answer.
    `prefer` names the program whose answer is taken when the two disagree."""
    a, b = as_number(lo), as_number(gn)
    if a is not None and b is not None and close(a, b):
        return gn, 'agreed'
    if lo == gn and lo in ERRORS:
        return lo, 'agreed'
    if prefer == 'lo' and (a is not None or lo in ERRORS):
        return lo, 'lo'
    if prefer == 'gnumeric' and (b is not None or gn in ERRORS):
        return gn, 'gnumeric'
    if a is not None and b is not None:
        return None, f'disagree lo={lo} gnumeric={gn}'
    if a is not None and gn == '#NAME?':
        return lo, 'lo-only'
    if b is not None and lo == '#NAME?':
        return gn, 'gnumeric-only'
    return None, f'no number lo={lo} gnumeric={gn}'

# Where the programs disagree, the program whose answer matches how this system defines the
# function (formula prefix -> program, reason).
PREFER = [
    ('NORM.S.INV(0.9999999999)', 'lo', 'Gnumeric loses digits near p = 1'),
    ('TDIST(1,5.9,', 'lo', 'degrees of freedom are truncated'),
    ('F.DIST(0.01,', 'gnumeric', 'LibreOffice loses tiny left tails'),
    ('EXPON.DIST(1e-20,', 'gnumeric', 'the cumulative form keeps small products exact'),
    ('PERCENTRANK', 'gnumeric', 'the result is truncated, not rounded, to the significant digits'),
    ('FREQUENCY(', 'lo', 'counts come back in the order the bins were given'),
    ('LOGEST(', 'lo', 'unused statistics cells hold #N/A'),
    ('CORREL({1e200', 'gnumeric', 'large magnitudes must not overflow'),
    ('CORREL({1e-200', 'gnumeric', 'small magnitudes must not underflow'),
    ('PERCENTILE.EXC(', 'gnumeric', 'LibreOffice reports a rank outside the data as Err:504'),
]

# Rows where both programs differ from this system's definition: formula -> (expected, reason).
# Between two data values the percent rank interpolates from the rank of the lower value,
# that is the count of values strictly below it, whatever its duplicates.
_BETWEEN = 'between data values the rank of the lower value counts the values strictly below it'
OVERRIDES = {
    'PERCENTRANK.INC({3,4,5,2,3,4,5,6,4,7},4.5,3)': ('0.5', _BETWEEN),
    'PERCENTRANK.EXC({3,4,5,2,3,4,5,6,4,7},4.5,3)': ('0.5', _BETWEEN),
    'PERCENTRANK.INC({1.5,-2,8.25,3,3,0.5,11,-4},4.5,3)': ('0.653', _BETWEEN),
    'PERCENTRANK.EXC({1.5,-2,8.25,3,3,0.5,11,-4},4.5,3)': ('0.619', _BETWEEN),
    'PERCENTRANK.INC({1.5,-2,8.25,3,3,0.5,11,-4},5,2)': ('0.68', _BETWEEN),
    'PERCENTRANK.EXC({1.5,-2,8.25,3,3,0.5,11,-4},5,2)': ('0.64', _BETWEEN),
    'PERCENTRANK.INC({1.5,-2,8.25,3,3,0.5,11,-4},6.9,5)': ('0.78367', _BETWEEN),
    'PERCENTRANK.EXC({1.5,-2,8.25,3,3,0.5,11,-4},6.9,5)': ('0.72063', _BETWEEN),
}

def preference(f):
    for prefix, program, _ in PREFER:
        if f.startswith(prefix):
            return program
    return None

def main():
    items = formulas()
    cells = []
    for f, shape in items:
        if shape:
            cells += [f'INDEX({f},{r},{c})' for r in range(1, shape[0] + 1) for c in range(1, shape[1] + 1)]
        else:
            cells.append(f)
    lo, gn = evaluate(cells)
    pos = 0
    out = []
    for f, shape in items:
        n = shape[0] * shape[1] if shape else 1
        parts = [judge(lo[pos + i], gn[pos + i], preference(f)) for i in range(n)]
        pos += n
        if f in OVERRIDES:
            out.append((f, OVERRIDES[f][0], 'own'))
            continue
        if any(e is None for e, _ in parts):
            why = '; '.join(s for e, s in parts if e is None)
            print(f'skipped {f}: {why}', file=sys.stderr)
            continue
        if shape:
            rows = [','.join(parts[r * shape[1] + c][0] for c in range(shape[1])) for r in range(shape[0])]
            expected = '{' + ';'.join(rows) + '}'
        else:
            expected = parts[0][0]
        sources = sorted({s for _, s in parts})
        out.append((f, expected, sources[0] if len(sources) == 1 else 'mixed'))
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, 'stats_reference.tsv'), 'w') as fh:
        fh.write('formula\texpected\tsource\n')
        for row in out:
            fh.write('\t'.join(row) + '\n')

if __name__ == '__main__':
    main()
