"""Reads varno-data's dissimilarity matrix with numpy and scales it (classical MDS).

Usage: classical_mds.py PATH-TO-varno-data

A study of eight stimuli in two clear groups (1-4 and 5-8) is saved in the program's own
format; the aggregate must match the dissimilarities worked out here from the piles, and
the first MDS dimension must put the two groups on opposite sides.
"""
import io
import os
import subprocess
import sys
import tempfile

import numpy as np

STIMULI = 8
# (subject, piles as lists of stimuli, ranked); a stimulus in no pile has no pile.
SUBJECTS = [
    ("1", [[1, 2, 3, 4], [5, 6, 7, 8]], False),
    ("2", [[1, 2, 3], [4, 5], [6, 7, 8]], False),
    ("3", [[1, 2], [3, 4], [5, 6, 7, 8]], True),
    ("4", [[1, 2, 3, 4], [5, 6], [7]], False),  # 8 without a pile
    ("5", [[1, 3, 4], [2], [5, 7, 8, 6]], False),
]


def pile_of(piles):
    found = {}
    for number, pile in enumerate(piles, start=1):
        for stimulus in pile:
            found[stimulus] = number
    return [found.get(s, 0) for s in range(1, STIMULI + 1)]


def block(subject, piles, ranked):
    """The block as the program saves it. Ranked: each pile ranks the others by number."""
    pile = pile_of(piles)
    rows = []
    for i in range(STIMULI):
        codes = []
        for j in range(STIMULI):
            if pile[i] == 0 or pile[j] == 0:
                codes.append(" ." if ranked else ".")
            elif i == j:
                codes.append(" 0" if ranked else "0")
            elif pile[i] == pile[j]:
                codes.append(" 1" if ranked else "0")
            elif ranked:
                others = [p for p in range(1, len(piles) + 1) if p != pile[i]]
                codes.append("%2d" % (others.index(pile[j]) + 2))
            else:
                codes.append("1")
        rows.append("".join(codes))
    return "%s %d\r\n" % (subject, len(piles)) + "".join(row + "\r\n" for row in rows)


def expected_dissimilarity():
    together = np.zeros((STIMULI, STIMULI))
    placed = np.zeros((STIMULI, STIMULI))
    for _, piles, _ in SUBJECTS:
        pile = pile_of(piles)
        for i in range(STIMULI):
            for j in range(STIMULI):
                if pile[i] and pile[j]:
                    placed[i, j] += 1
                    together[i, j] += pile[i] == pile[j]
    return 1 - together / placed


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as directory:
        path = os.path.join(directory, "VARNO.DAT")
        with open(path, "w", newline="") as data:
            for subject in SUBJECTS:
                data.write(block(*subject))
        result = subprocess.run([program, "aggregate", "--measure", "dissimilarity", path],
                                capture_output=True, text=True)
    assert result.returncode == 0, result.stderr

    header = result.stdout.splitlines()[0].split(",")
    assert header[1:] == [str(s) for s in range(1, STIMULI + 1)], header
    table = np.genfromtxt(io.StringIO(result.stdout), delimiter=",", skip_header=1,
                          missing_values="NA", filling_values=np.nan)
    assert table.shape == (STIMULI, STIMULI + 1), table.shape
    assert np.array_equal(table[:, 0], np.arange(1, STIMULI + 1)), table[:, 0]
    dissimilarity = table[:, 1:]
    assert np.allclose(dissimilarity, expected_dissimilarity()), dissimilarity

    # Classical MDS: double-centre the squared dissimilarities and take the largest eigenvector.
    squared = dissimilarity ** 2
    centring = np.eye(STIMULI) - np.ones((STIMULI, STIMULI)) / STIMULI
    inner = -0.5 * centring @ squared @ centring
    values, vectors = np.linalg.eigh(inner)
    first = vectors[:, -1] * np.sqrt(values[-1])
    assert values[-1] > 0, values
    assert np.all(np.sign(first[:4]) == np.sign(first[0])), first
    assert np.all(np.sign(first[4:]) == -np.sign(first[0])), first
    print("classical MDS, first dimension:", np.round(first, 3))


if __name__ == "__main__":
    main()
