"""The frame's skin folder: skin.ini and the pictures of its windows."""
