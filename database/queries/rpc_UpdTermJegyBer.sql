-- Recomputes the wages rpc_GetTermJegyBer counts in DB; those of closed
-- months stay as they were paid.
PARAMETERS TERMID 3, ADATUM 7, LOGIN 8;
UPDATE TERMMOZG AS M
SET BER =
@include MunkaBer
    , ADATUM = :ADATUM, LOGIN = :LOGIN
FROM TERMTETEL E
WHERE E.TERMTID = M.TERMTID
  AND E.TERMID = :TERMID
  AND (M.BER IS NULL
       OR M.BER <>
@include MunkaBer
      )
  AND NOT
@include BerHonapZart
  ;
