WAIT M-CODE 200,averylongname.txt
