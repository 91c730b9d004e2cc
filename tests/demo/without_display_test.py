"""./run.sh without an X display says so in one line, with how to get one, and ends at once,
non-zero, before it installs or builds anything; the demo itself says the same of a display
nobody answers at."""

import os
import subprocess
import sys
import tempfile
import time
import unittest

SOURCE = os.environ.get('ZB_SOURCE_DIR') or os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))


class WithoutDisplay(unittest.TestCase):
    def run_quickly(self, argv, env):
        started = time.monotonic()
        result = subprocess.run(argv, env=env, capture_output=True, text=True, timeout=30, cwd=SOURCE)
        return result, time.monotonic() - started

    def test_run_sh_says_how_to_get_a_display(self):
        env = {k: v for k, v in os.environ.items() if k != 'DISPLAY'}
        for argv in (['./run.sh'], ['./run.sh', '--bot'], ['./run.sh', '--second'], ['./run.sh', '--no-servers']):
            result, seconds = self.run_quickly(argv, env)
            self.assertNotEqual(result.returncode, 0, argv)
            self.assertEqual(result.stdout, '', argv)
            lines = result.stderr.splitlines()
            self.assertEqual(len(lines), 1, result.stderr)
            self.assertIn('no X display', lines[0])
            self.assertIn('desktop session', lines[0])
            self.assertIn('xvfb-run ./run.sh', lines[0])
            self.assertLess(seconds, 5, 'it went on to install or build')

    def test_the_demo_says_so_of_a_display_nobody_answers_at(self):
        with tempfile.TemporaryDirectory() as folder:
            fake_bin = os.path.join(folder, 'bin')
            os.makedirs(fake_bin)
            open(os.path.join(fake_bin, 'zebulo'), 'w').close()
            env = dict(os.environ, DISPLAY=':65000')
            result, _ = self.run_quickly([sys.executable, 'tools/demo/demo.py', '--bin', fake_bin,
                                          '--folder', os.path.join(folder, 'demo')], env)
            self.assertEqual(result.returncode, 1)
            self.assertEqual(result.stdout, '')
            self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
            self.assertIn('xvfb-run ./run.sh', result.stderr)
            # Nothing was started: no servers' folder.
            self.assertFalse(os.path.exists(os.path.join(folder, 'demo', 'servers')))


if __name__ == '__main__':
    unittest.main()
