"""Generates the benchmark data: a mixed corpus, an archive of many entries, a big archive."""
import os
import random
import sys
import zipfile

work, size_mb, entries, big_mb = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
rng = random.Random(42)
words = [''.join(rng.choice('abcdefghijklmnopqrstuvwxyz') for _ in range(rng.randint(2, 9)))
         for _ in range(5000)]

corpus = os.path.join(work, 'corpus')
total = size_mb * 1024 * 1024
made = 0
index = 0
while made < total:
    folder = os.path.join(corpus, 'd%d' % (index % 10))
    os.makedirs(folder, exist_ok=True)
    size = min(total - made, rng.choice([2_000, 30_000, 300_000, 4_000_000]))
    kind = index % 3
    if kind == 0:  # text
        data = ' '.join(rng.choice(words) for _ in range(size // 5)).encode()[:size]
    elif kind == 1:  # incompressible
        data = rng.randbytes(size)
    else:  # repetitive binary
        block = rng.randbytes(512)
        data = (block * (size // 512 + 1))[:size]
    with open(os.path.join(folder, 'f%05d.bin' % index), 'wb') as f:
        f.write(data)
    made += len(data)
    index += 1

with zipfile.ZipFile(os.path.join(work, 'many.zip'), 'w') as z:
    for i in range(entries):
        z.writestr('dir%03d/file%06d.txt' % (i % 500, i), str(i))

chunk = rng.randbytes(1024 * 1024)
with zipfile.ZipFile(os.path.join(work, 'big.zip'), 'w', zipfile.ZIP_STORED) as z:
    for i in range(big_mb):
        z.writestr('f%04d' % i, chunk)
