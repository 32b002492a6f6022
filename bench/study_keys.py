#!/usr/bin/env python3
"""Keystrokes of a ranked study of 225 stimuli, and the data set it must produce.

Writes three files:
  KEYS      the bytes an experimenter types, from the banner to the last "N" at the
            question whether more data follow (every answer ends in a CR);
  SAVES     one line per subject: the offset in KEYS of the Enter after which that
            subject's block is built and saved (the Enter that confirms the last pile's
            ranks);
  EXPECTED  the data set those keys must leave: one block per subject, computed here
            from the piles and ranks alone, by the rules of the data-set format.

Every stimulus is placed, so the review of unplaced stimuli never appears. Some
stimulus numbers are typed with a leading zero (stored as the pile's plain number),
some rank columns hold an X (every pile ranked after it is not found) and some ranks
are typed with a leading zero (found as the pile they name).
"""

import argparse
import random

STIMULI = 225
MAX_PILES = 25
MIN_PILES = 2
MISSING = "."
RANKED_MISSING_CODE = 222


def typed_number(value, rng, zero_chance):
    """A number as the experimenter types it: plain, or now and then with a leading zero."""
    text = str(value)
    if len(text) < 3 and rng.random() < zero_chance:
        text = "0" + text
    return text


def make_subject(rng, pile_count):
    """A subject's piles (lists of stimuli in typing order) and rank columns (typed texts)."""
    stimuli = list(range(1, STIMULI + 1))
    rng.shuffle(stimuli)
    cuts = sorted(rng.sample(range(1, STIMULI), pile_count - 1))
    bounds = [0] + cuts + [STIMULI]
    piles = [stimuli[bounds[p]:bounds[p + 1]] for p in range(pile_count)]
    columns = []
    for pile in range(1, pile_count + 1):
        others = [p for p in range(1, pile_count + 1) if p != pile]
        rng.shuffle(others)
        column = [typed_number(p, rng, 0.05) for p in others]
        if rng.random() < 0.1:
            column[rng.randrange(len(column))] = "X"
        columns.append(column)
    return piles, columns


def subject_keys(subject_id, piles, columns):
    """The keys of one subject up to and including the Enter that starts the save."""
    lines = [subject_id, str(len(piles))]
    for pile in piles:
        lines += [number for number in pile]
        lines.append("X")
    for column in columns:
        lines += column
        lines.append("Y")
    return "".join(line + "\r" for line in lines)


def ranked_block(subject_id, piles, columns):
    """The subject's block in the ranked form: header, then one line per stimulus."""
    pile_of = {}
    for number, pile in enumerate(piles, start=1):
        for stimulus in pile:
            pile_of[stimulus] = str(number)
    # A rank is kept as the plain decimal text of its pile (so 02 is pile 2); X as the missing mark.
    stored = [[MISSING if text.upper() == "X" else str(int(text)) for text in column] for column in columns]

    def code(i, j):
        if i == j:
            return 0
        if pile_of[i] == pile_of[j]:
            return 1
        for position, text in enumerate(stored[int(pile_of[i]) - 1], start=1):
            if text == MISSING:
                return RANKED_MISSING_CODE
            if text == pile_of[j]:
                return position + 1
        return RANKED_MISSING_CODE

    def code_text(value):
        if value == RANKED_MISSING_CODE:
            return " ."
        return " " + str(value) if value <= 9 else str(value)

    lines = [subject_id + " " + str(len(piles))]
    for i in range(1, STIMULI + 1):
        lines.append("".join(code_text(code(i, j)) for j in range(1, STIMULI + 1)))
    return "".join(line + "\r\n" for line in lines)


def study(subjects, pile_count, seed, output_name):
    rng = random.Random(seed)
    # Banner, no defaults file, the own settings, and no defaults file saved.
    keys = "\r" + "N\r" + f"{STIMULI}\r{MAX_PILES}\r{MIN_PILES}\rY\r{output_name}\r" + "N\r"
    saves = []
    expected = []
    for number in range(1, subjects + 1):
        piles_here = pile_count or rng.randint(MIN_PILES, MAX_PILES)
        piles, columns = make_subject(rng, piles_here)
        for pile in piles:
            pile[:] = [typed_number(stimulus, rng, 0.03) for stimulus in pile]
        subject_id = f"S{number:03d}"
        keys += subject_keys(subject_id, piles, columns)
        saves.append(len(keys) - 1)
        keys += "Y\r" if number < subjects else "N\r"
        placed = [[int(text) for text in pile] for pile in piles]
        expected.append(ranked_block(subject_id, placed, columns))
    return keys, saves, "".join(expected)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--subjects", type=int, default=200)
    parser.add_argument("--piles", type=int, default=0, help="piles of every subject (0: random, 2 to 25)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--output-name", default="STUDY.DAT", help="the data set's name as typed")
    parser.add_argument("keys")
    parser.add_argument("saves")
    parser.add_argument("expected")
    arguments = parser.parse_args()
    keys, saves, expected = study(arguments.subjects, arguments.piles, arguments.seed, arguments.output_name)
    with open(arguments.keys, "wb") as file:
        file.write(keys.encode("ascii"))
    with open(arguments.saves, "w") as file:
        file.write("".join(f"{offset}\n" for offset in saves))
    with open(arguments.expected, "wb") as file:
        file.write(expected.encode("ascii"))


if __name__ == "__main__":
    main()
