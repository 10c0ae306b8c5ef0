#!/usr/bin/env python3
"""Synthesises the game's sound effects and music loops from code, so the project owns every clip.

Writes content/Resources/Sounds/Effects/*.ogg and Sounds/Musics/*.ogg (mono, 44.1 kHz; sox encodes
the Vorbis files). Python's standard library makes the samples; the noise is seeded, so the
samples are the same on every run (the Ogg container's stream serial differs).

    tools/make_sounds.py [--out content/Resources/Sounds] [--wav DIR]   # --wav also keeps WAV copies
"""
import argparse
import array
import math
import os
import random
import subprocess
import sys
import tempfile
import wave

RATE = 44100
TAU = 2.0 * math.pi


# ---- building blocks ----------------------------------------------------------------------------

def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix_into(dst, src, at=0.0, gain=1.0, wrap=False):
    """Adds src into dst from `at` seconds; with wrap, what runs past the end starts over (loops)."""
    start = int(at * RATE)
    n = len(dst)
    for i, v in enumerate(src):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dst[j] += v * gain
    return dst


def env_exp(n, decay, attack=0.002):
    """Fast attack, exponential decay with time constant `decay` seconds."""
    a = max(1, int(attack * RATE))
    return [(i / a) if i < a else math.exp(-(i - a) / (decay * RATE)) for i in range(n)]


def tone(freq, seconds, decay, shape="sine", attack=0.002, glide=None, vibrato=0.0):
    """One note. `glide` is the end frequency of a exponential pitch sweep."""
    n = int(seconds * RATE)
    env = env_exp(n, decay, attack)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / n
        f = freq * ((glide / freq) ** t if glide else 1.0)
        if vibrato:
            f *= 1.0 + vibrato * math.sin(TAU * 6.0 * i / RATE)
        phase += f / RATE
        p = phase % 1.0
        if shape == "sine":
            v = math.sin(TAU * p)
        elif shape == "square":
            # Softened square: the first three odd harmonics.
            v = math.sin(TAU * p) + math.sin(3 * TAU * p) / 3 + math.sin(5 * TAU * p) / 5
        elif shape == "saw":
            v = sum(math.sin(k * TAU * p) / k for k in range(1, 6))
        elif shape == "tri":
            v = 1.0 - 4.0 * abs(p - 0.5)
        else:
            raise ValueError(shape)
        out[i] = v * env[i]
    return out


def noise(seconds, decay, seed, attack=0.001):
    rnd = random.Random(seed)
    n = int(seconds * RATE)
    env = env_exp(n, decay, attack)
    return [(rnd.random() * 2.0 - 1.0) * env[i] for i in range(n)]


def lowpass(samples, cutoff, cutoff_end=None):
    """One-pole low-pass, its cut-off optionally sweeping."""
    out, y, n = [], 0.0, len(samples)
    for i, x in enumerate(samples):
        c = cutoff if cutoff_end is None else cutoff * (cutoff_end / cutoff) ** (i / max(1, n))
        a = 1.0 - math.exp(-TAU * c / RATE)
        y += a * (x - y)
        out.append(y)
    return out


def highpass(samples, cutoff):
    low = lowpass(samples, cutoff)
    return [x - l for x, l in zip(samples, low)]


def metal(freq, seconds, decay, seed):
    """A struck metal top: inharmonic partials over a click of noise."""
    out = silence(seconds)
    for ratio, gain, d in ((1.0, 1.0, 1.0), (2.76, 0.5, 0.6), (5.40, 0.3, 0.35), (8.93, 0.18, 0.2)):
        mix_into(out, tone(freq * ratio, seconds, decay * d), gain=gain)
    mix_into(out, highpass(noise(0.03, 0.006, seed), 2000.0), gain=0.8)
    return out


def thump(seconds, start=140.0, end=45.0, decay=0.08):
    return tone(start, seconds, decay, glide=end, attack=0.001)


def normalise(samples, peak_db):
    peak = max(1e-9, max(abs(v) for v in samples))
    g = 10 ** (peak_db / 20.0) / peak
    return [v * g for v in samples]


def fade_out(samples, seconds=0.01):
    n = min(len(samples), int(seconds * RATE))
    for i in range(n):
        samples[-1 - i] *= i / n
    return samples


# ---- effects ------------------------------------------------------------------------------------

def impact(freq, seconds, decay, thump_gain, seed):
    out = metal(freq, seconds, decay, seed)
    if thump_gain:
        mix_into(out, thump(seconds, decay=decay * 0.6), gain=thump_gain)
        mix_into(out, lowpass(noise(seconds, decay * 0.3, seed + 1), 1500.0), gain=thump_gain * 0.6)
    return fade_out(out, 0.03)


def dash_charge():
    # A rising, buzzing wind-up.
    out = tone(220.0, 0.6, 10.0, "saw", attack=0.05, glide=880.0, vibrato=0.03)
    out = lowpass(out, 1200.0, 4000.0)
    mix_into(out, tone(440.0, 0.6, 10.0, "sine", attack=0.05, glide=1760.0), gain=0.3)
    return fade_out(out, 0.04)


def dash_release():
    # A whoosh: band of noise sweeping down, over a falling tone.
    out = highpass(lowpass(noise(0.35, 0.12, 11, attack=0.01), 6000.0, 800.0), 300.0)
    mix_into(out, tone(900.0, 0.35, 0.1, "tri", glide=180.0), gain=0.5)
    return out


def bumper_planted():
    out = thump(0.35, 180.0, 60.0, 0.09)
    mix_into(out, tone(330.0, 0.35, 0.12, "sine", vibrato=0.08), gain=0.5)
    mix_into(out, lowpass(noise(0.1, 0.02, 21), 2500.0), gain=0.5)
    return out


def counter():
    # A bright parry: two glinting tones gliding up.
    out = tone(1400.0, 0.4, 0.12, "tri", glide=2100.0)
    mix_into(out, tone(2100.0, 0.35, 0.1, "sine", glide=3150.0), at=0.03, gain=0.6)
    mix_into(out, metal(2600.0, 0.25, 0.06, 31), gain=0.5)
    return out


def blast():
    out = lowpass(noise(0.8, 0.18, 41, attack=0.003), 5000.0, 300.0)
    mix_into(out, thump(0.8, 110.0, 32.0, 0.25), gain=1.2)
    mix_into(out, tone(600.0, 0.4, 0.08, "square", glide=150.0), gain=0.2)
    return out


def ring_out():
    # A falling whistle, then a far-off thud.
    out = tone(1500.0, 0.7, 0.5, "sine", attack=0.01, glide=220.0, vibrato=0.01)
    mix_into(out, thump(0.25, 120.0, 50.0, 0.07), at=0.55, gain=0.8)
    return fade_out(out, 0.05)


def merge():
    # A sparkling rising arpeggio (C6 E6 G6 C7).
    out = silence(0.7)
    for k, f in enumerate((1046.5, 1318.5, 1568.0, 2093.0)):
        mix_into(out, tone(f, 0.45, 0.12, "sine"), at=k * 0.06, gain=0.7)
        mix_into(out, tone(f * 2.0, 0.3, 0.06, "sine"), at=k * 0.06, gain=0.2)
    return out


def chest_lid():
    # A short creak, then the lid's clunk.
    creak = lowpass(tone(140.0, 0.2, 1.0, "saw", attack=0.02, glide=260.0, vibrato=0.15), 1800.0)
    out = silence(0.45)
    mix_into(out, fade_out(creak, 0.05), gain=0.4)
    mix_into(out, thump(0.25, 160.0, 70.0, 0.05), at=0.2, gain=1.0)
    mix_into(out, lowpass(noise(0.06, 0.012, 51), 3000.0), at=0.2, gain=0.6)
    return out


def object_landing():
    out = thump(0.18, 220.0, 90.0, 0.04)
    mix_into(out, lowpass(noise(0.05, 0.01, 61), 2500.0), gain=0.5)
    return out


def bubble_pop():
    out = tone(500.0, 0.1, 0.03, "sine", glide=1500.0)
    mix_into(out, highpass(noise(0.01, 0.002, 71), 3000.0), gain=0.6)
    return out


def grinder():
    # Rough stone grinding, loopable: noise pulsed at 24 Hz over a rumble (whole cycles in 1 s).
    n = RATE
    rnd = random.Random(81)
    raw = [rnd.random() * 2.0 - 1.0 for _ in range(n)]
    grit = lowpass(raw, 1800.0)
    out = [grit[i] * (0.6 + 0.4 * math.sin(TAU * 24.0 * i / n)) for i in range(n)]
    mix_into(out, [math.sin(TAU * 55.0 * i / n) * 0.5 + math.sin(TAU * 83.0 * i / n) * 0.25 for i in range(n)])
    return out


def button_tap():
    out = tone(1200.0, 0.07, 0.015, "sine", attack=0.0005)
    mix_into(out, tone(2400.0, 0.05, 0.008, "sine", attack=0.0005), gain=0.3)
    return out


def jingle(notes, step, note_len, shape, decay, tail):
    out = silence(step * len(notes) + tail)
    for k, f in enumerate(notes):
        mix_into(out, tone(f, note_len, decay, shape), at=k * step, gain=0.6)
    return out


def win():
    out = jingle((523.3, 659.3, 784.0, 1046.5), 0.11, 0.3, "square", 0.12, 0.9)
    for f in (523.3, 659.3, 784.0, 1046.5):  # the closing chord
        mix_into(out, tone(f, 0.9, 0.35, "square"), at=0.44, gain=0.35)
    return fade_out(out, 0.05)


def lose():
    # Three falling steps and a long sagging note.
    out = jingle((392.0, 370.0, 349.2), 0.28, 0.3, "saw", 0.15, 0.9)
    mix_into(out, lowpass(tone(329.6, 0.9, 0.5, "saw", glide=300.0, vibrato=0.02), 1500.0), at=0.84, gain=0.6)
    return fade_out(lowpass(out, 2500.0), 0.05)


# ---- music --------------------------------------------------------------------------------------

def note(name):
    """'A4' style names to hertz."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    s = steps[name[0]] + (1 if "#" in name else 0)
    octave = int(name[-1])
    return 440.0 * 2 ** ((s + 12 * (octave - 4)) / 12.0)


def kick():
    return thump(0.25, 150.0, 45.0, 0.07)


def snare(seed):
    out = highpass(noise(0.18, 0.05, seed), 900.0)
    mix_into(out, tone(220.0, 0.1, 0.03), gain=0.4)
    return out


def hat(seed):
    return highpass(noise(0.05, 0.012, seed), 6000.0)


def music_loop(bpm, bars, chords, pattern, lead, kick_steps, snare_steps, hat_steps, bass_shape, pad_gain):
    """Bars of 4/4 in sixteenths; every note's tail wraps to the start, so the loop is seamless."""
    sixteenth = 60.0 / bpm / 4.0
    out = silence(sixteenth * 16 * bars)
    for bar in range(bars):
        root, third, fifth = (note(n) for n in chords[bar % len(chords)])
        t0 = bar * 16 * sixteenth
        for f in (root * 2, third * 2, fifth * 2):  # a soft pad for the bar
            mix_into(out, lowpass(tone(f, 16 * sixteenth, 1.2, "saw", attack=0.08), 900.0),
                     at=t0, gain=pad_gain, wrap=True)
        for step in range(16):
            t = t0 + step * sixteenth
            if step in pattern:  # bass
                mix_into(out, lowpass(tone(root / 2, 2 * sixteenth, 0.15, bass_shape), 700.0), at=t, gain=0.5, wrap=True)
            if step in kick_steps:
                mix_into(out, kick(), at=t, gain=0.7, wrap=True)
            if step in snare_steps:
                mix_into(out, snare(1000 + bar * 16 + step), at=t, gain=0.35, wrap=True)
            if step in hat_steps:
                mix_into(out, hat(2000 + bar * 16 + step), at=t, gain=0.15, wrap=True)
        for step, k in lead:  # arpeggio over the chord: k indexes root, third, fifth, octave
            f = (root, third, fifth, root * 2)[k] * 4
            mix_into(out, tone(f, 3 * sixteenth, 0.12, "tri"), at=t0 + step * sixteenth, gain=0.22, wrap=True)
    return out


def music_home():
    # Easy-going: C, A minor, F, G at 100 beats a minute.
    return music_loop(100, 4, [("C4", "E4", "G4"), ("A3", "C4", "E4"), ("F3", "A3", "C4"), ("G3", "B3", "D4")],
                      pattern={0, 6, 8, 14}, lead=[(0, 0), (4, 1), (8, 2), (12, 3), (14, 2)],
                      kick_steps={0, 8}, snare_steps={12}, hat_steps={4, 12}, bass_shape="sine", pad_gain=0.12)


def music_fight():
    # Driving: A minor, F, C, G at 140 beats a minute, eighth-note bass.
    return music_loop(140, 4, [("A3", "C4", "E4"), ("F3", "A3", "C4"), ("C4", "E4", "G4"), ("G3", "B3", "D4")],
                      pattern={0, 2, 4, 6, 8, 10, 12, 14}, lead=[(k * 2, (0, 1, 2, 3, 2, 1, 0, 2)[k]) for k in range(8)],
                      kick_steps={0, 4, 8, 12}, snare_steps={4, 12}, hat_steps={2, 6, 10, 14},
                      bass_shape="square", pad_gain=0.08)


# Name, generator, peak level in dBFS.
EFFECTS = [
    ("ImpactLight", lambda: impact(1900.0, 0.2, 0.05, 0.0, 1), -6.0),
    ("ImpactMedium", lambda: impact(1300.0, 0.32, 0.08, 0.6, 2), -3.0),
    ("ImpactHeavy", lambda: impact(800.0, 0.5, 0.12, 1.0, 3), -1.0),
    ("DashCharge", dash_charge, -11.0),
    ("DashRelease", dash_release, -4.0),
    ("BumperPlanted", bumper_planted, -4.0),
    ("Counter", counter, -4.0),
    ("Blast", blast, -1.0),
    ("RingOut", ring_out, -9.0),
    ("Merge", merge, -5.0),
    ("ChestLid", chest_lid, -5.0),
    ("ObjectLanding", object_landing, -6.0),
    ("BubblePop", bubble_pop, -6.0),
    ("Grinder", grinder, -10.0),
    ("ButtonTap", button_tap, -9.0),
    ("Win", win, -5.0),
    ("Lose", lose, -7.0),
]
MUSICS = [
    ("Home", music_home, -4.0),
    ("Fight", music_fight, -4.0),
]


def write_wav(path, samples):
    data = array.array("h", (max(-32767, min(32767, int(round(v * 32767.0)))) for v in samples))
    if sys.byteorder == "big":
        data.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(root, "content", "Resources", "Sounds"))
    parser.add_argument("--wav", help="also keep WAV copies in this folder")
    parser.add_argument("--only", help="comma-separated clip names")
    args = parser.parse_args()
    only = set(args.only.split(",")) if args.only else None
    with tempfile.TemporaryDirectory() as tmp:
        for folder, clips in (("Effects", EFFECTS), ("Musics", MUSICS)):
            os.makedirs(os.path.join(args.out, folder), exist_ok=True)
            for name, make, peak_db in clips:
                if only and name not in only:
                    continue
                samples = normalise(make(), peak_db)
                wav = os.path.join(args.wav or tmp, name + ".wav")
                if args.wav:
                    os.makedirs(args.wav, exist_ok=True)
                write_wav(wav, samples)
                ogg = os.path.join(args.out, folder, name + ".ogg")
                subprocess.run(["sox", wav, "-C", "3", ogg], check=True)
                print("%-14s %5.2f s  %6d bytes" % (name, len(samples) / RATE, os.path.getsize(ogg)))


if __name__ == "__main__":
    main()
