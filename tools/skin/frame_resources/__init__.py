"""The frame's numbered bitmaps, the fall-backs of its skin pictures."""
