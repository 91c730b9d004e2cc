#!/usr/bin/python3
"""Starts danted for the link's SOCKS tests with one SOCKS user of its own.

Usage: run_danted_with_user.py FOLDER USER PASSWORD

FOLDER holds danted.conf; the pid file and the copies of the user files go there too.

dante checks user names and passwords against the system's user database. So that a test never
adds a user to the machine, danted runs in a mount namespace of its own (unshare), where copies of
/etc/passwd and /etc/shadow with the one test user are mounted over the real files; the machine's
files stay as they are. Needs the rights to make a mount namespace (root in the test container).
"""

import ctypes
import os
import subprocess
import sys

CLONE_NEWNS = 0x00020000


def main():
    folder, user, password = sys.argv[1:4]
    hashed = subprocess.run(['/usr/bin/openssl', 'passwd', '-6', password], check=True,
                            capture_output=True, text=True).stdout.strip()
    with open('/etc/passwd') as f:
        passwd = f.read()
    with open('/etc/shadow') as f:
        shadow = f.read()
    passwd_copy = os.path.join(folder, 'passwd')
    shadow_copy = os.path.join(folder, 'shadow')
    with open(passwd_copy, 'w') as f:
        f.write(passwd + '%s:x:64999:64999::/nonexistent:/usr/sbin/nologin\n' % user)
    with open(shadow_copy, 'w') as f:
        f.write(shadow + '%s:%s:19000:0:99999:7:::\n' % (user, hashed))
    os.chmod(shadow_copy, 0o600)
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.unshare(CLONE_NEWNS) != 0:
        sys.exit('run_danted_with_user: unshare: %s' % os.strerror(ctypes.get_errno()))
    subprocess.run(['/usr/bin/mount', '--make-rprivate', '/'], check=True)
    subprocess.run(['/usr/bin/mount', '--bind', passwd_copy, '/etc/passwd'], check=True)
    subprocess.run(['/usr/bin/mount', '--bind', shadow_copy, '/etc/shadow'], check=True)
    os.execv('/usr/sbin/danted', ['danted', '-f', os.path.join(folder, 'danted.conf'), '-p',
                                  os.path.join(folder, 'danted.pid'), '-N', '1'])


if __name__ == '__main__':
    main()
