-- Reprices the tickets rpc_GetTermJegyArNull counts, with the net value the
-- ticket screen computes (include/TermJegyNetto).
PARAMETERS TERMID 3, ADATUM 7, LOGIN 8;
UPDATE TERMJEGY AS J
SET AR =
@include TermJegyNetto
    , ADATUM = :ADATUM, LOGIN = :LOGIN
FROM TERMEK T
WHERE T.TERMID = J.TERMID
  AND J.TERMID = :TERMID
  AND COALESCE(J.SZAMLAZ, 'n') <> 'y'
  AND (J.AR IS NULL OR J.AR <>
@include TermJegyNetto
      );
