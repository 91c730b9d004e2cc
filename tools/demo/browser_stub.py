#!/usr/bin/env python3
"""The desktop's browser as the road tests see it: the lobby hands it one web address (its exit page
as it ends); this fetches the page once, as a browser would, and ends. So no test starts a real
browser of the machine, and the demo's page server sees the page asked for at once.

    browser_stub.py ADDRESS
"""

import sys
import urllib.request


def main(argv):
    if len(argv) != 2 or not argv[1].startswith(('http://127.0.0.1:', 'http://localhost:')):
        return 0  # only the demo's own pages on loopback are fetched
    try:
        with urllib.request.urlopen(argv[1], timeout=5) as page:
            page.read()
    except OSError:
        pass
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
