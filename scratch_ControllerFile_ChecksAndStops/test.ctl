EOR = %
