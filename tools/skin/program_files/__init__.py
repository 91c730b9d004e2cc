"""The lobby's own files in its program folder that are drawn, not written: the web pop-up's waiting
animation."""
