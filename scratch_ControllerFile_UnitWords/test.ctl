unit .0001
