#!/usr/bin/env python3
"""Synthesises the two notification sounds as 16-bit PCM WAV files:
sound/connected.wav (mono, 22,050 Hz, 1.5 s, a rising chime) and
sound/disconnected.wav (stereo, 44,100 Hz, 2.8 s, a falling chime).

Standard library only:
    /usr/bin/python3 resources/make_sounds.py
"""
import math
import os
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))


def chime(notes, rate, seconds):
    """Samples in -1..1: each note (start, frequency) rings with a soft
    attack and an exponential decay, with one overtone."""
    count = int(round(rate * seconds))
    samples = [0.0] * count
    for start, frequency in notes:
        first = int(start * rate)
        for n in range(first, count):
            t = (n - first) / rate
            envelope = min(1.0, t / 0.01) * math.exp(-t * 3.2)
            samples[n] += envelope * (0.8 * math.sin(2 * math.pi * frequency * t)
                                      + 0.2 * math.sin(4 * math.pi * frequency * t))
    # Fade the last 50 ms to silence, then scale to a comfortable peak.
    fade = int(0.05 * rate)
    for i in range(fade):
        samples[count - 1 - i] *= i / fade
    peak = max(abs(s) for s in samples) or 1.0
    return [s * 0.7 / peak for s in samples]


def write(path, rate, channels, samples, pan=0.0):
    frames = bytearray()
    for s in samples:
        if channels == 1:
            frames += struct.pack("<h", int(round(s * 32767)))
        else:
            left = s * (1.0 - max(0.0, pan))
            right = s * (1.0 + min(0.0, pan))
            frames += struct.pack("<hh", int(round(left * 32767)), int(round(right * 32767)))
    with wave.open(path, "wb") as f:
        f.setnchannels(channels)
        f.setsampwidth(2)
        f.setframerate(rate)
        f.writeframes(bytes(frames))


def main():
    folder = os.path.join(HERE, "sound")
    os.makedirs(folder, exist_ok=True)
    write(os.path.join(folder, "connected.wav"), 22050, 1,
          chime([(0.0, 659.26), (0.18, 987.77)], 22050, 1.5))
    write(os.path.join(folder, "disconnected.wav"), 44100, 2,
          chime([(0.0, 783.99), (0.3, 587.33), (0.6, 392.0)], 44100, 2.8), pan=0.15)


if __name__ == "__main__":
    main()
