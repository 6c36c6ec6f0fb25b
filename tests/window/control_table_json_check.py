#!/usr/bin/env python3
"""Reads the control table the build wrote for scripts and checks that it is whole: valid JSON,
every reference resolved, every button with its entry point and first call."""

import json
import sys


def main(path):
    with open(path, encoding="utf-8") as f:
        table = json.load(f)
    window = table["window"]
    assert window["caption"] == "ZEMBRA dll example", window
    assert window["outer"] == {"left": 294, "top": 332, "width": 605, "height": 458}, window
    assert window["designZeroHeight"] == 16 and window["designDpi"] == 120, window

    controls = {c["name"]: c for c in table["controls"]}
    assert len(controls) == len(table["controls"]) == 25, "names not unique or missing"
    kinds = {"label", "button", "panel", "comboBox", "spinEdit"}
    for c in table["controls"]:
        assert c["kind"] in kinds, c
        assert c["parent"] == "" or controls[c["parent"]]["kind"] == "panel", c
        assert set(c["place"]) == {"left", "top", "width", "height"}, c
        assert (c["tabOrder"] is None) == (c["kind"] == "label"), c
        if c["kind"] == "button":
            assert c["firstCall"].split(" ")[0] == c["entryPoint"], c
            assert all(controls[i]["kind"] in ("comboBox", "spinEdit") for i in c["inputs"]), c
            assert c["resultLabel"] == "" or controls[c["resultLabel"]]["kind"] == "label", c
        else:
            assert "entryPoint" not in c and "firstCall" not in c, c
    assert controls["SpinEdit1"]["minimum"] == 0 and controls["SpinEdit1"]["maximum"] == 255
    assert controls["Button7"]["firstCall"] == "QSetPins 85"
    assert controls["Button10"]["firstCall"] == "QShiftByte_OutIn 0 1 0"
    assert controls["Button13"]["firstCall"] == "AGetProgList 6"

    chain = table["focusChain"]
    assert len(chain) == 20 and all(controls[n]["kind"] not in ("label", "panel") for n in chain)
    assert table["firstFocus"] == chain[0] == "Button1"
    print(f"{path}: {len(controls)} controls, {len(chain)} in the focus chain")


if __name__ == "__main__":
    main(sys.argv[1])
