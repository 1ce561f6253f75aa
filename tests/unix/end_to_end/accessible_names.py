"""Prints, one per line, the role and name of every accessible object of the
running program whose application name is given, as a screen reader sees
them through AT-SPI; a table's line also gives its column count, a check
box's whether it is checked, and a labelled object's the name of its label."""

import sys
import time

import pyatspi


def find_application(name, seconds=20):
    deadline = time.time() + seconds
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            application = desktop.getChildAtIndex(index)
            if application is not None and application.name == name:
                return application
        time.sleep(0.2)
    sys.exit(f'no application named {name} on the accessibility bus')


def walk(node, depth=0):
    if node is None or depth > 12:
        return
    line = f'{node.getRoleName()}\t{node.name}'
    if node.getRole() in (pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TABLE):
        try:
            line += f'\tcolumns={node.queryTable().nColumns}'
        except NotImplementedError:
            pass
        print(line, flush=True)
        return
    if node.getRole() == pyatspi.ROLE_CHECK_BOX:
        line += '\tchecked=' + ('yes' if node.getState().contains(pyatspi.STATE_CHECKED) else 'no')
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY and relation.getNTargets() > 0:
            line += f'\tlabelled-by={relation.getTarget(0).name}'
    print(line, flush=True)
    for index in range(node.childCount):
        walk(node.getChildAtIndex(index), depth + 1)


walk(find_application(sys.argv[1]))
