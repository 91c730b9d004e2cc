"""The lobby's own files in its program folder: the web pop-up's waiting animation, drawn, and the
voice settings that name the demo's SIP proxy."""
