"""The picture modules of the default skin, one per window or family of windows."""
