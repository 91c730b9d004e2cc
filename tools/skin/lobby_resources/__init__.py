"""The lobby's numbered resources that are pictures: its cursors."""
