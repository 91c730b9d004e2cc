"""The programs' own files in their program folder: the web pop-up's waiting animation, drawn, the
voice settings that name the demo's SIP proxy, and the phrases of the frame's message board."""
