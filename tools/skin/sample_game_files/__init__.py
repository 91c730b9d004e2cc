"""The sample game's own files in its game folder: its icon."""
