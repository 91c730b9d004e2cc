"""A program folder of a test's own, for the Python tests, as ProgramFolderCopy.h is for the C++
ones: every file and folder of the build's program folder linked, the folders the programs write
into copied, and the programs hard-linked (a program takes the folder it was started from as its
program folder, and a symbolic link would lead back to the build's). Removed when the test ends.

    BIN = program_folder_copy.make(BUILD_BIN, copied=['Tictac'])
"""
import atexit
import os
import shutil
import stat
import tempfile


def is_program(path):
    info = os.lstat(path)
    name = os.path.basename(path)
    return stat.S_ISREG(info.st_mode) and info.st_mode & stat.S_IXUSR and '.so' not in name and '.' not in name


def make(build_bin, copied=()):
    """The new folder's path; it is removed when the interpreter ends."""
    folder = tempfile.mkdtemp(prefix='zb-program-')
    atexit.register(shutil.rmtree, folder, True)
    for name in os.listdir(build_bin):
        source = os.path.join(build_bin, name)
        target = os.path.join(folder, name)
        if name in copied:
            if os.path.isdir(source):
                shutil.copytree(source, target, symlinks=True)
            else:
                shutil.copy2(source, target)
        elif is_program(source):
            try:
                os.link(source, target)
            except OSError:
                shutil.copy2(source, target)
        else:
            os.symlink(source, target)
    return folder
