"""An install of the build (`cmake --install BUILD --prefix P`) into a prefix of the test's own,
and what tells a change of it.

    prefix = installed.install(BUILD_DIR)               removed when the interpreter ends
    installed.read_only(prefix)                         chmod -R a-w
    before = installed.listing(prefix)                  every path, with what tells a change
"""
import atexit
import hashlib
import os
import shutil
import stat
import subprocess
import tempfile

PROGRAM_FOLDER = os.path.join('lib', 'zebulo')


def writable_again(folder):
    for top, folders, files in os.walk(folder):
        for name in [top] + [os.path.join(top, entry) for entry in folders + files]:
            if not os.path.islink(name):
                os.chmod(name, os.lstat(name).st_mode | stat.S_IWUSR)


def remove(folder):
    writable_again(folder)
    shutil.rmtree(folder, ignore_errors=True)


def install(build, env=None):
    """The prefix the build was installed into (below a temporary folder, removed at exit)."""
    root = tempfile.mkdtemp(prefix='zb-install-')
    atexit.register(remove, root)
    prefix = os.path.join(root, 'prefix')
    result = subprocess.run(['cmake', '--install', build, '--prefix', prefix], capture_output=True, text=True,
                            env=dict(os.environ, **(env or {})), timeout=240)
    if result.returncode != 0:
        raise AssertionError('cmake --install failed:\n' + result.stdout + result.stderr)
    return prefix


def read_only(prefix):
    """No write bit left on anything of the prefix (links have none of their own)."""
    for top, folders, files in os.walk(prefix):
        for name in [top] + [os.path.join(top, entry) for entry in folders + files]:
            if not os.path.islink(name):
                os.chmod(name, os.lstat(name).st_mode & ~0o222)


def digest(path):
    sha = hashlib.sha256()
    with open(path, 'rb') as content:
        for block in iter(lambda: content.read(1 << 20), b''):
            sha.update(block)
    return sha.hexdigest()


def listing(prefix):
    """Each path below the prefix (and the prefix itself) with its kind, mode and modification
    time; a file with its size and its bytes' hash, a link with its target. Root writes where the
    mode forbids it: this, not the permissions, shows that nothing was written. A folder's time
    tells a file made and removed again inside it."""
    found = {}
    for top, folders, files in os.walk(prefix):
        for path in [top] + [os.path.join(top, entry) for entry in folders + files]:
            info = os.lstat(path)
            state = '%o %d' % (info.st_mode, info.st_mtime_ns)
            if stat.S_ISLNK(info.st_mode):
                state += ' -> ' + os.readlink(path)
            elif stat.S_ISREG(info.st_mode):
                state += ' %d %s' % (info.st_size, digest(path))
            found[os.path.relpath(path, prefix)] = state
    return found


def changes(before, after):
    """What differs between two listings, one line a path."""
    lines = ['added: ' + path for path in sorted(after.keys() - before.keys())]
    lines += ['removed: ' + path for path in sorted(before.keys() - after.keys())]
    lines += ['changed: %s (%s, was %s)' % (path, after[path], before[path])
              for path in sorted(after.keys() & before.keys()) if after[path] != before[path]]
    return lines
