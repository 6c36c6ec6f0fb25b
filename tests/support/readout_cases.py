"""The readouts each window must show for given simulator settings and clicks, shared by the
end-to-end tests of the Linux and the Windows program, which read their labels differently."""

# Settings, the buttons clicked in order, Label1's text afterwards.
RETURNED_VALUE_CASES = [
    ({}, ["Button5"], "Returned value: "),
    ({"ZEMBRA_SIM_SUPPLY_MV": "5000"}, ["Button1", "Button12", "Button5"],
     "Returned value: 1388"),
    ({"ZEMBRA_SIM_SUPPLY_MV": "10"}, ["Button1", "Button12", "Button5"], "Returned value: 000A"),
    ({"ZEMBRA_SIM_SUPPLY_MV": "1193046"}, ["Button1", "Button12", "Button5"],
     "Returned value: 123456"),
    ({"ZEMBRA_SIM_GO": "1"}, ["Button1", "Button11", "Button5"], "Returned value: 0001"),
    ({"ZEMBRA_SIM_GO": "0"}, ["Button1", "Button11", "Button5"], "Returned value: 0000"),
    # The reply is taken once; a second AGet finds nothing.
    ({}, ["Button1", "Button12", "Button5", "Button5"], "Returned value: "),
    # Every pin starts high-impedance: 01 in each field.
    ({}, ["Button1", "Button8", "Button5"], "Returned value: 0055"),
]

# The simulator's attached programmers (ZEMBRA_SIM_PROGRAMMERS), Label3's text after a click on
# AGetProgList.
PROGRAMMER_LIST_CASES = [
    ("001234", "1, 001234"),
    ("001234,abcdef,7", "3, 001234, ABCDEF, 000007"),
    ("FFFFFFFF,1000000", "2, FFFFFFFF, 1000000"),
    ("", "0"),
    # Only six fit the list the program passes; the count is still all of them.
    ("1,2,3,4,5,6,7,8", "8, 000001, 000002, 000003, 000004, 000005, 000006"),
]
