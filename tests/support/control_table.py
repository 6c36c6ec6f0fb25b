"""The window's control table as the build writes it for scripts (control_table.json): the
controls, the focus chain, the window's facts, each button's call written out by hand, and the
readout cases every window must show on the simulator."""

import json


class ControlTable:
    """The table read from its JSON: controls by name, in table order."""

    def __init__(self, data):
        self.window = data["window"]
        self.controls = data["controls"]
        self.by_name = {control["name"]: control for control in self.controls}
        self.focus_chain = data["focusChain"]
        self.first_focus = data["firstFocus"]
        self.buttons = [c["name"] for c in self.controls if c["kind"] == "button"]
        # Each a dict: name, settings (the simulator's environment), clicks, label1, label3.
        self.readouts = data["readouts"]

    @classmethod
    def read(cls, path):
        with open(path, encoding="utf-8") as file:
            return cls(json.load(file))

    def first_call(self, button):
        """The one call the button makes on a window just started, as the trace writes it."""
        return self.by_name[button]["firstCall"]

    def place(self, name):
        """The control's place on the window's client area at the design resolution."""
        control = self.by_name[name]
        left, top = control["place"]["left"], control["place"]["top"]
        if control["parent"]:
            parent = self.place(control["parent"])
            left, top = left + parent[0], top + parent[1]
        return (left, top, control["place"]["width"], control["place"]["height"])
