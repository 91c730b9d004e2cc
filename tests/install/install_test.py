"""What `cmake --install` lays out, in a prefix of the test's own: the program folder below
lib/zebulo with everything the programs load found there or in the machine's packages (never in
the build tree), the launcher's link, the trust key's public half only (and no Trust folder without
a key), the desktop entry and the icon at each size, and the Debian package's dependencies: every
library an installed program or module loads comes from a package the "run" section of
tools/packages.txt names, and that section is what the package depends on.

    install_test.py BUILD_DIR
"""

import functools
import os
import re
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

SOURCE = os.environ.get('ZB_SOURCE_DIR') or os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import installed  # noqa: E402

BUILD = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(SOURCE, 'build', 'asan'))
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
# The sanitizer build's own run time: the package is made from the optimised build, which has none.
SANITIZER_RUNTIMES = re.compile(r'^lib(asan|ubsan|tsan|lsan)\.so')


def run(argv, **kwargs):
    return subprocess.run(argv, capture_output=True, text=True, timeout=120, **kwargs)


def is_elf(path):
    with open(path, 'rb') as content:
        return content.read(4) == b'\x7fELF'


def run_packages():
    """The packages of the section "run" of tools/packages.txt."""
    section, packages = None, []
    with open(os.path.join(SOURCE, 'tools', 'packages.txt')) as lines:
        for line in lines:
            line = line.strip()
            marker = re.match(r'^# \[([a-z]+)\]', line)
            if marker:
                section = marker.group(1)
            elif line and not line.startswith('#') and section == 'run':
                packages.append(line)
    return packages


@functools.lru_cache(maxsize=None)
def owner(library):
    """The Debian package a library file belongs to (the merged /usr gives each file two names)."""
    names = [library]
    if library.startswith('/usr/'):
        names.append(library[len('/usr'):])
    else:
        names.append('/usr' + library)
    for name in names:
        found = run(['dpkg-query', '-S', name])
        if found.returncode == 0:
            return found.stdout.split(':')[0]
    return None


class Layout(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix='zb-install-key-')
        cls.key = os.path.join(cls.folder, 'service-key.pem')
        made = run(['openssl', 'genpkey', '-algorithm', 'EC', '-pkeyopt', 'ec_paramgen_curve:P-256', '-out', cls.key])
        assert made.returncode == 0, made.stderr
        cls.prefix = installed.install(BUILD, env={'ZB_TRUST_KEY': cls.key})
        cls.program = os.path.join(cls.prefix, installed.PROGRAM_FOLDER)

    def installed_elf_files(self):
        for top, _, files in os.walk(self.program):
            for name in files:
                path = os.path.join(top, name)
                if not os.path.islink(path) and is_elf(path):
                    yield path

    def test_the_program_folder_and_its_launcher(self):
        for name in ('zebulo', 'frame', 'webhost', 'Flimmer'):
            self.assertTrue(os.access(os.path.join(self.program, name), os.X_OK), name)
        # Every component the programs load, by the name the system's code asks for.
        components = sorted(entry for entry in os.listdir(os.path.join(SOURCE, 'components'))
                            if os.path.isfile(os.path.join(SOURCE, 'components', entry, 'CMakeLists.txt')))
        for component in components:
            if component in ('Flimmer', 'Ordo'):
                continue  # a program, and the sample game's own
            self.assertTrue(os.path.isfile(os.path.join(self.program, component + '.so')), component)
        for path in ('Tictac/Tictac.so', 'Tictac/Ordo.so', 'Tictac/version.INI', 'Tictac/place.wav', 'Tictac/icon.ico',
                     'Skin/Default', 'Skin/FrameDefault/skin.ini', 'FrameResources', 'LobbyResources/209.cur',
                     'avatar', 'PropBase/PropKinds.ini', 'VoipBuddy.ini', 'ChatPhrase.ini'):
            self.assertTrue(os.path.exists(os.path.join(self.program, path)), path)
        self.assertEqual(os.readlink(os.path.join(self.program, 'Tictac.so')), 'Tictac/Tictac.so')
        # The tests' own modules and peers stay in the build.
        for path in ('TictacOwn', 'SysModule.so', 'libsys_thread_locals.so', 'NullView', 'LoaderTests'):
            self.assertFalse(os.path.lexists(os.path.join(self.program, path)), path)
        # The launcher is a relative link: the lobby's program folder is the install's, wherever
        # the prefix is.
        launcher = os.path.join(self.prefix, 'bin', 'zebulo')
        self.assertEqual(os.readlink(launcher), '../lib/zebulo/zebulo')
        self.assertEqual(os.path.realpath(launcher), os.path.realpath(os.path.join(self.program, 'zebulo')))

    def test_nothing_of_the_build_tree_is_loaded(self):
        build = os.path.realpath(BUILD) + os.sep
        for path in self.installed_elf_files():
            dynamic = run(['readelf', '-d', path]).stdout
            for paths in re.findall(r'\((?:RUNPATH|RPATH)\).*\[(.*)\]', dynamic):
                for entry in paths.split(':'):
                    self.assertTrue(entry.startswith('$ORIGIN'), '%s runs from %s' % (path, entry))
            libraries = run(['ldd', path], cwd='/').stdout
            self.assertNotIn('not found', libraries, path)
            self.assertNotIn(build, libraries, path)

    def test_only_the_public_half_of_the_trust_key(self):
        trust = os.path.join(self.program, 'Trust')
        self.assertEqual(sorted(os.listdir(trust)), ['Trust.ini', 'service.pem'])
        with open(os.path.join(trust, 'service.pem')) as key:
            public = key.read()
        self.assertIn('-----BEGIN PUBLIC KEY-----', public)
        self.assertNotIn('PRIVATE', public)
        self.assertEqual(public, run(['openssl', 'pkey', '-in', self.key, '-pubout']).stdout)
        with open(os.path.join(trust, 'Trust.ini')) as settings:
            self.assertEqual(settings.read().split(), ['[Frame]', 'TrustKey=service.pem'])
        # Without a key the install trusts nothing: no Trust folder at all.
        bare = installed.install(BUILD, env={'ZB_TRUST_KEY': ''})
        self.assertFalse(os.path.lexists(os.path.join(bare, installed.PROGRAM_FOLDER, 'Trust')))

    def test_the_desktop_entry_and_its_icons(self):
        entry = os.path.join(self.prefix, 'share', 'applications', 'zebulo.desktop')
        validated = run(['desktop-file-validate', entry])
        self.assertEqual(validated.returncode, 0, validated.stdout + validated.stderr)
        with open(entry, encoding='utf-8') as lines:
            keys = dict(line.rstrip('\n').split('=', 1) for line in lines if '=' in line)
        launcher = os.path.join(self.prefix, 'bin', 'zebulo')
        self.assertEqual(keys['Exec'], launcher)
        self.assertEqual(keys['TryExec'], launcher)
        self.assertEqual(keys['Name[zh_CN]'], '游戏广场')
        self.assertIn('Game', keys['Categories'].split(';'))
        self.assertEqual(keys['Icon'], 'zebulo')
        for size in ICON_SIZES:
            path = os.path.join(self.prefix, 'share', 'icons', 'hicolor', '%dx%d' % (size, size), 'apps', 'zebulo.png')
            with Image.open(path) as icon:
                self.assertEqual(icon.size, (size, size), path)
                picture = icon.convert('RGBA')
                self.assertEqual(picture.getpixel((0, 0))[3], 0, 'a disc: the corner is clear')
                red, green, blue, alpha = picture.getpixel((size // 2, size * 3 // 8))
                self.assertEqual(alpha, 255)
                self.assertGreater(blue, red + 60, 'the blue disc between the strokes of the V')

    def test_the_package_depends_on_every_library_the_programs_load(self):
        wanted = run_packages()
        with open(os.path.join(BUILD, 'CPackConfig.cmake')) as config:
            depends = re.search(r'set\(CPACK_DEBIAN_PACKAGE_DEPENDS "([^"]*)"\)', config.read()).group(1)
        self.assertEqual(depends.split(', '), wanted)
        # The libraries each file names itself (what the libraries of the packages need, those
        # packages depend on), found where the loader finds them.
        missing = {}
        for path in self.installed_elf_files():
            loaded = run(['ldd', path]).stdout
            found = dict(re.findall(r'^\s*(\S+) => (/\S+)', loaded, re.M))
            # The loader itself ("/lib64/ld-linux-x86-64.so.2 (0x...)"), which some files name.
            found.update((os.path.basename(loader), loader) for loader in re.findall(r'^\s*(/\S+) \(', loaded, re.M))
            for name in re.findall(r'\(NEEDED\).*\[(.*)\]', run(['readelf', '-d', path]).stdout):
                library = found.get(name)
                if SANITIZER_RUNTIMES.match(name) or (library or '').startswith(self.prefix):
                    continue
                package = owner(library) if library else 'not found: ' + name
                if package not in wanted:
                    missing.setdefault('%s (%s)' % (package, library), os.path.relpath(path, self.program))
        self.assertEqual(missing, {}, 'libraries from packages the "run" section does not name')


if __name__ == '__main__':
    unittest.main()
